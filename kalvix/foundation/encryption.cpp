#include "kalvix/foundation/encryption.h"

#include <crypt.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

std::atomic<unsigned char> g_legacyShift{CEncryption::kDefaultLegacyShift};

// crypt_data is large (about 32 KiB): keep it off the stack and wipe it after
// use, since it holds the clear password while hashing.
struct CryptWork
{
    CryptWork() : data(std::make_unique<crypt_data>()) { std::memset(data.get(), 0, sizeof(crypt_data)); }
    ~CryptWork() { explicit_bzero(data.get(), sizeof(crypt_data)); }
    std::unique_ptr<crypt_data> data;
};

bool ConstantTimeEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// Hashes 'password' with the settings (method and salt) of 'setting'; empty on
// failure. crypt(3) stops at a NUL byte, which a password cannot contain here.
std::string Hash(std::string_view password, const char* setting)
{
    if (password.find('\0') != std::string_view::npos)
        return {};
    std::string clear(password);
    CryptWork work;
    const char* out = crypt_r(clear.c_str(), setting, work.data.get());
    explicit_bzero(clear.data(), clear.size());
    if (!out || out[0] == '*')
        return {};
    return out;
}

} // namespace

std::string CEncryption::MakeStoredPassword(std::string_view clearPassword)
{
    if (clearPassword.empty())
        return {};
    for (const char* prefix : {"$y$", "$6$"}) {
        char salt[CRYPT_GENSALT_OUTPUT_SIZE];
        // A null random-bytes argument makes libcrypt take them from the
        // system's random source.
        if (!crypt_gensalt_rn(prefix, 0, nullptr, 0, salt, sizeof salt))
            continue;
        std::string hash = Hash(clearPassword, salt);
        if (!hash.empty())
            return hash;
    }
    throw std::runtime_error("cannot make a password hash");
}

bool CEncryption::IsPasswordHash(std::string_view storedValue)
{
    if (storedValue.size() < 4 || storedValue[0] != '$')
        return false;
    std::string value(storedValue);
    // A method that libcrypt now counts as old is still one it can check.
    const int state = crypt_checksalt(value.c_str());
    return state == CRYPT_SALT_OK || state == CRYPT_SALT_METHOD_LEGACY;
}

bool CEncryption::IsLegacyStoredPassword(std::string_view storedValue)
{
    return !storedValue.empty() && !IsPasswordHash(storedValue);
}

bool CEncryption::CheckPassword(std::string_view typedPassword, std::string_view storedValue)
{
    if (storedValue.empty())
        return typedPassword.empty();
    if (IsPasswordHash(storedValue)) {
        std::string setting(storedValue);
        std::string hash = Hash(typedPassword, setting.c_str());
        return !hash.empty() && ConstantTimeEqual(hash, storedValue);
    }
    std::string clear = DecodeLegacy(storedValue);
    bool same = ConstantTimeEqual(clear, typedPassword);
    explicit_bzero(clear.data(), clear.size());
    return same;
}

std::string CEncryption::UpgradeStoredPassword(std::string_view storedValue)
{
    if (!IsLegacyStoredPassword(storedValue))
        return std::string(storedValue);
    std::string clear = DecodeLegacy(storedValue);
    std::string hash = MakeStoredPassword(clear);
    explicit_bzero(clear.data(), clear.size());
    return hash;
}

std::string CEncryption::Encrypt(std::string text)
{
    const unsigned char shift = GetLegacyShift();
    for (char& c : text)
        c = static_cast<char>(static_cast<unsigned char>(c) + shift);
    return text;
}

std::string CEncryption::Decrypt(std::string text)
{
    const unsigned char shift = GetLegacyShift();
    for (char& c : text)
        c = static_cast<char>(static_cast<unsigned char>(c) - shift);
    return text;
}

unsigned char CEncryption::GetLegacyShift()
{
    return g_legacyShift.load();
}

void CEncryption::SetLegacyShift(unsigned char shift)
{
    g_legacyShift.store(shift);
}
