// Times saving and opening a run-sized document (40 probes of noisy readings,
// about 50 MB) through the storage layer, against reading the saved file's
// bytes into memory and writing them to a new file. Prints one line per
// measurement:
//   bench=<name> <key>=<value>... ms=<best of 5> limit=<ms> result=<pass|fail>
// Exits non-zero when a limit is missed.
#include "kalvix/foundation/memory_policy.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 40 probes of 160000 doubles are 6,400,000 readings, or 51.2 MB. kSamples is a std::size_t, so
// the products with kProbes in main are worked out in that wider type.
constexpr int kProbes = 40;
constexpr std::size_t kSamples = 160000;
constexpr int kRepeats = 5;

// One probe's readings, written and read as one block.
class CReadings : public CObject
{
public:
    std::vector<double> values;

    // The stream is a DWORD count followed by the raw doubles, and both branches must keep that
    // order. One probe's block is 160000 * 8 = 1,280,000 bytes, well inside the UINT that Write
    // and Read are given.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << static_cast<DWORD>(values.size());
            ar.Write(values.data(), static_cast<UINT>(values.size() * sizeof(double)));
        } else {
            DWORD count = 0;
            ar >> count;
            values.resize(count);
            // A short read throws instead of leaving the tail of the resized vector as zeros,
            // which the sample count checked in main would not notice.
            if (ar.Read(values.data(), static_cast<UINT>(count * sizeof(double))) != count * sizeof(double))
                AfxThrowArchiveException(CArchiveException::endOfFile);
        }
    }
};

// An oven profile with fixed-seed noise on every sample.
std::vector<CReadings> MakeRun()
{
    std::mt19937_64 rng(1);
    std::normal_distribution<double> noise(0.0, 0.3);
    std::vector<CReadings> run(kProbes);
    for (int p = 0; p < kProbes; ++p) {
        run[p].values.resize(kSamples);
        for (std::size_t i = 0; i < kSamples; ++i) {
            const double t = static_cast<double>(i);
            // Heating climbs towards 200 with a time constant of 2500 samples for probe 0 and 4060
            // for probe 39. Past sample 120000 cooling takes away up to 150, so the curves end
            // near 25 + 200 - 150 = 75 before noise.
            const double heat = 200.0 * (1.0 - std::exp(-t / (2500.0 + 40.0 * p)));
            const double cool = t > 120000 ? 150.0 * (1.0 - std::exp(-(t - 120000) / 4000.0)) : 0.0;
            run[p].values[i] = 25.0 + heat - cool + noise(rng);
        }
    }
    return run;
}

std::string ProbeName(int p)
{
    return "Probe" + std::to_string(p);
}

void Save(const std::string& path, std::vector<CReadings>& run)
{
    CStructuredStorage root(path.c_str(), CStructuredStorage::modeCreate);
    CStructuredStorage probes("Probes", &root);
    for (int p = 0; p < kProbes; ++p)
        if (!probes.SerializeStream(ProbeName(p).c_str(), &run[p]))
            throw std::runtime_error("saving a probe failed");
    // Closed by hand for the result: left to the destructor, a failed write of the file would give
    // this function nothing to throw on.
    if (!root.Close())
        throw std::runtime_error("writing the file failed");
}

std::size_t Open(const std::string& path)
{
    CStructuredStorage root(path.c_str(), CStructuredStorage::modeRead);
    CStructuredStorage probes("Probes", &root);
    std::size_t samples = 0;
    for (int p = 0; p < kProbes; ++p) {
        CReadings readings;
        if (!probes.SerializeStream(ProbeName(p).c_str(), &readings))
            throw std::runtime_error("opening a probe failed");
        samples += readings.values.size();
    }
    return samples;
}

std::unique_ptr<char[]> ReadFile(const std::string& path, std::size_t* size)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0)
        throw std::runtime_error("cannot read " + path);
    *size = static_cast<std::size_t>(st.st_size);
    std::unique_ptr<char[]> bytes(new char[*size]);
    std::size_t done = 0;
    // read may return fewer bytes than asked for, so the loop goes on from where it stopped. A
    // return of 0 means the file ended before the size fstat gave, and counts as a failure.
    while (done < *size) {
        const ssize_t n = ::read(fd, bytes.get() + done, *size - done);
        if (n <= 0)
            throw std::runtime_error("cannot read " + path);
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return bytes;
}

// Written and flushed to disk, as a save does.
void WriteFile(const std::string& path, const char* bytes, std::size_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot write " + path);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n <= 0)
            throw std::runtime_error("cannot write " + path);
        done += static_cast<std::size_t>(n);
    }
    if (fsync(fd) != 0)
        throw std::runtime_error("cannot flush " + path);
    ::close(fd);
}

double BestMs(const std::function<void()>& run)
{
    // Starts far above any real time, so the first repeat replaces it. An exception from run
    // leaves at once and no figure is returned for that measurement.
    double best = 1e300;
    for (int i = 0; i < kRepeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

} // namespace

int main()
{
    KeepFreedMemory();
    std::string pattern = (std::filesystem::temp_directory_path() / "kalvix-storage-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::string dir = pattern;
    const std::string path = dir + "/run.vek";
    bool ok = true;
    try {
        auto run = MakeRun();
        const double readingsMb = kProbes * kSamples * sizeof(double) / 1e6;
        // Saving has to come first: the file it leaves is what the open, the plain read and the
        // copy below work on.
        const double saveMs = BestMs([&] { Save(path, run); });
        const double openMs = BestMs([&] {
            if (Open(path) != kProbes * kSamples)
                throw std::runtime_error("the readings did not come back whole");
        });
        std::size_t size = 0;
        const double readMs = BestMs([&] { ReadFile(path, &size); });
        const auto bytes = ReadFile(path, &size);
        const double writeMs = BestMs([&] { WriteFile(dir + "/copy.bin", bytes.get(), size); });
        const double fileMb = size / 1e6;

        // A factor of 0 marks a reference line, which has no limit and passes. Otherwise the limit
        // is the reference times the factor: with a reference of 20 ms and a factor of 3 it is 60
        // ms, so 50 ms prints ratio=2.50 and passes. One miss leaves ok false for good.
        auto line = [&](const char* name, double ms, double reference, double factor) {
            const double limit = reference * factor;
            const bool pass = factor <= 0 || ms <= limit;
            ok = ok && pass;
            std::printf("bench=%s readings_mb=%.1f file_mb=%.1f", name, readingsMb, fileMb);
            if (factor > 0)
                std::printf(" ratio=%.2f ms=%.1f limit=%.1f", ms / reference, ms, limit);
            else
                std::printf(" ms=%.1f limit=-", ms);
            std::printf(" result=%s\n", pass ? "pass" : "fail");
        };
        line("storage_read_bytes", readMs, 0, 0);
        line("storage_write_bytes", writeMs, 0, 0);
        line("storage_open", openMs, readMs, 3.0);
        line("storage_save", saveMs, writeMs, 5.0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "storage_bench: %s\n", e.what());
        ok = false;
    } catch (CException* e) {
        // These exceptions are thrown as pointers, which the std::exception handler does not
        // catch, so they are caught here and released with Delete.
        std::fprintf(stderr, "storage_bench: a storage call failed\n");
        e->Delete();
        ok = false;
    }
    std::error_code ec;
    // Reached after success and after either handler. The error_code form reports a failed removal
    // without throwing, so the exit code stays as the measurements left it.
    std::filesystem::remove_all(dir, ec);
    return ok ? 0 : 1;
}
