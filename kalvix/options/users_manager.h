#pragma once
// Operator and technician accounts and the users file ("Users.ini" beside
// the settings file in use).
//
// Passwords are kept as salted one-way hashes, in memory and in the file; an
// account is checked with CheckPassword. A file of an older version holds
// shifted passwords: they are still accepted and turned into hashes at once,
// so the next save writes hashes only.

#include "platform/afx/afxstring.h"

#include <memory>
#include <vector>

class CUser
{
public:
    enum ERole { kOperator = 0, kTechnician = 1 };

    CString GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    int GetRole() const { return m_role; }
    void SetRole(int role) { m_role = role; }

    // The clear password (empty: no password) is stored as a hash.
    void SetPassword(const CString& clear);
    bool CheckPassword(const CString& typed) const;
    bool HasPassword() const { return !m_storedPassword.IsEmpty(); }
    // The stored form, as the users file holds it.
    CString GetStoredPassword() const { return m_storedPassword; }
    void SetStoredPassword(const CString& stored) { m_storedPassword = stored; }

private:
    CString m_name;
    CString m_storedPassword;
    int m_role = kOperator;
};

class CUsersManager
{
public:
    CUsersManager();
    ~CUsersManager();
    CUsersManager(const CUsersManager&) = delete;
    CUsersManager& operator=(const CUsersManager&) = delete;

    void SetFilePath(const CString& path) { m_filePath = path; }
    CString GetFilePath() const { return m_filePath; }
    int LoadIfFileSet();
    // 1 when the operators were read; 0 when the operator count is missing
    // or 0 or an operator name is missing (what was read stays loaded).
    // There is always exactly one technician afterwards.
    int Load();
    // Writes the whole file and replaces the old one in one step; 0 (the
    // old file untouched) when that fails.
    int Save();

    // The clear password is hashed. 0 for an empty name or a name in use.
    int AddUser(const CString& name, const CString& password, int role);
    // Adds an account whose password is already in stored form.
    int AddUserWithStoredPassword(const CString& name, const CString& storedPassword, int role);
    int RemoveUser(const CString& name);
    int RemoveAllOperators();
    CUser* FindUser(const CString& name) const;
    int CheckPassword(const CString& name, const CString& password) const;
    int GetUserCount() const { return static_cast<int>(m_users.size()); }
    int CountUsersOfRole(int role) const;
    int GetOperatorNames(std::vector<CString>& names) const;
    // Accounts front first.
    const CUser* GetUserAt(int index) const;

    // The technician's name (text 736 of the language pack).
    static CString GetTechnicianName();

private:
    std::vector<std::unique_ptr<CUser>> m_users; // front first
    CString m_filePath;
};

// The shifted form of older users files: every byte moved up by the legacy
// shift. In place; 1 when the text was changed (it was not empty).
int EncodeUserPassword(CString& text);
int DecodeUserPassword(CString& text);
