// The program's one options object, as the application sets it at start-up
// (and clears it at exit). Code that needs the settings and is handed no
// options object asks here; null means the program runs without options.
#pragma once

class CGlobalOptions;

CGlobalOptions* GetProgramOptions();
// Returns the previous object; the caller keeps ownership.
CGlobalOptions* SetProgramOptions(CGlobalOptions* options);

// Sets the program's options for the lifetime of the object and puts the
// previous ones back afterwards (tests, temporary settings).
class CScopedProgramOptions
{
public:
    explicit CScopedProgramOptions(CGlobalOptions* options) : m_previous(SetProgramOptions(options)) {}
    ~CScopedProgramOptions() { SetProgramOptions(m_previous); }
    CScopedProgramOptions(const CScopedProgramOptions&) = delete;
    CScopedProgramOptions& operator=(const CScopedProgramOptions&) = delete;

private:
    CGlobalOptions* m_previous;
};
