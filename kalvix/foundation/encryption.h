// Password settings.
//
// Passwords kept in settings files (the options password, the real-time
// password, the furnace-survey start-up password and account passwords) are
// stored as salted one-way hashes in the crypt(3) form ("$y$..." yescrypt, or
// "$6$..." SHA-512 where yescrypt is not available). A password is checked by
// hashing what was typed with the stored salt; the clear text is never stored.
//
// Older files hold the legacy form: every byte of the clear password shifted
// up by a fixed amount (10 by default). Such a value can still be checked; the
// owner of the setting should then store MakeStoredPassword() of the typed
// password (or, if the password is not typed, of DecodeLegacy()) on the next
// save, so the legacy form disappears from the file.
//
// An empty stored value means "no password" and stays empty.
#pragma once

#include <string>
#include <string_view>

class CEncryption
{
public:
    // The stored form of a clear password: a new random salt every call.
    // An empty password gives an empty stored value. Throws
    // std::runtime_error when the system cannot make a hash (no randomness).
    static std::string MakeStoredPassword(std::string_view clearPassword);

    // True when the typed password matches the stored value: a hash is
    // checked by hashing, a legacy value by undoing the shift. An empty
    // stored value matches only an empty typed password.
    static bool CheckPassword(std::string_view typedPassword, std::string_view storedValue);

    // True when the stored value is a crypt(3) hash this program can check.
    static bool IsPasswordHash(std::string_view storedValue);

    // True when the stored value is a non-empty value in the legacy shifted
    // form, which should be rewritten as a hash on the next save.
    static bool IsLegacyStoredPassword(std::string_view storedValue);

    // Stored value as read from a settings file -> value to keep in memory
    // until the next save: a hash or an empty value as it is, a legacy value
    // rewritten as a hash of the password it holds.
    static std::string UpgradeStoredPassword(std::string_view storedValue);

    // The legacy shift, kept only to read old files. Encrypt adds the shift to
    // every byte (modulo 256), Decrypt subtracts it; neither changes the
    // length, and Decrypt(Encrypt(s)) == s for every byte string.
    static std::string Encrypt(std::string text);
    static std::string Decrypt(std::string text);
    static std::string DecodeLegacy(std::string_view storedValue) { return Decrypt(std::string(storedValue)); }

    // The shift of the legacy form: one fixed value for the program, the
    // same for every password setting (changed only to read files written
    // with another shift).
    static unsigned char GetLegacyShift();
    static void SetLegacyShift(unsigned char shift);
    static constexpr unsigned char kDefaultLegacyShift = 10;
};
