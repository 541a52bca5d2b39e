#include "kalvix/options/users_manager.h"

#include "kalvix/foundation/encryption.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ini_file.h"

namespace {

const char kTechnician[] = "TECHNICIAN";
const char kOperator[] = "OPERATOR";
constexpr unsigned kTechnicianNameText = 736;

} // namespace

void CUser::SetPassword(const CString& clear)
{
    m_storedPassword = CEncryption::MakeStoredPassword(clear.str());
}

bool CUser::CheckPassword(const CString& typed) const
{
    return CEncryption::CheckPassword(typed.str(), m_storedPassword.str());
}

CUsersManager::CUsersManager() = default;
CUsersManager::~CUsersManager() = default;

CString CUsersManager::GetTechnicianName()
{
    std::string name = LoadStringText(kTechnicianNameText);
    return name.empty() ? CString("Technician") : CString(name);
}

int CUsersManager::LoadIfFileSet()
{
    return m_filePath.IsEmpty() ? 0 : Load();
}

int CUsersManager::Load()
{
    CIniFile ini(m_filePath.str());
    std::string stored;
    if (!ini.ReadString(kTechnician, "Password", stored))
        stored.clear();
    AddUserWithStoredPassword(GetTechnicianName(), CEncryption::UpgradeStoredPassword(stored), CUser::kTechnician);

    int count = 0;
    if (!ini.ReadInt(kOperator, "NoOfOperators", count) || count == 0)
        return 0;
    for (int n = 1; n <= count; ++n)
    {
        std::string name;
        if (!ini.ReadString(kOperator, "User" + CIniFile::FormatInt(n), name))
            return 0;
        std::string password;
        if (!ini.ReadString(kOperator, "UserPassword" + CIniFile::FormatInt(n), password))
            password.clear();
        AddUserWithStoredPassword(name, CEncryption::UpgradeStoredPassword(password), CUser::kOperator);
    }
    return 1;
}

int CUsersManager::Save()
{
    CIniFile ini(m_filePath.str());
    if (!ini.BeginUpdate())
        return 0;
    std::vector<std::string> sections;
    ini.GetSectionNames(sections);
    for (const std::string& s : sections)
        if (CString(s).CompareNoCase(kOperator) == 0)
            ini.DeleteSection(s);
    ini.WriteInt(kOperator, "NoOfOperators", CountUsersOfRole(CUser::kOperator));
    int n = 0;
    for (const auto& user : m_users)
    {
        if (user->GetRole() == CUser::kOperator)
        {
            ++n;
            ini.WriteString(kOperator, "User" + CIniFile::FormatInt(n), user->GetName().str());
            ini.WriteString(kOperator, "UserPassword" + CIniFile::FormatInt(n), user->GetStoredPassword().str());
        }
        else
        {
            ini.WriteString(kTechnician, "Password", user->GetStoredPassword().str());
        }
    }
    return ini.CommitUpdate();
}

int CUsersManager::AddUser(const CString& name, const CString& password, int role)
{
    if (name.IsEmpty() || FindUser(name))
        return 0;
    return AddUserWithStoredPassword(name, CEncryption::MakeStoredPassword(password.str()), role);
}

int CUsersManager::AddUserWithStoredPassword(const CString& name, const CString& storedPassword, int role)
{
    if (name.IsEmpty() || FindUser(name))
        return 0;
    auto user = std::make_unique<CUser>();
    user->SetName(name);
    user->SetStoredPassword(storedPassword);
    user->SetRole(role);
    m_users.insert(m_users.begin(), std::move(user));
    return 1;
}

int CUsersManager::RemoveUser(const CString& name)
{
    for (auto it = m_users.begin(); it != m_users.end(); ++it)
        if ((*it)->GetName() == name)
        {
            m_users.erase(it);
            return 1;
        }
    return 0;
}

int CUsersManager::RemoveAllOperators()
{
    if (m_users.empty())
        return 0;
    std::vector<CString> names;
    GetOperatorNames(names);
    for (const CString& name : names)
        RemoveUser(name);
    return 1;
}

CUser* CUsersManager::FindUser(const CString& name) const
{
    for (const auto& user : m_users)
        if (user->GetName() == name)
            return user.get();
    return nullptr;
}

int CUsersManager::CheckPassword(const CString& name, const CString& password) const
{
    const CUser* user = FindUser(name);
    return (user && user->CheckPassword(password)) ? 1 : 0;
}

int CUsersManager::CountUsersOfRole(int role) const
{
    int n = 0;
    for (const auto& user : m_users)
        if (user->GetRole() == role)
            ++n;
    return n;
}

int CUsersManager::GetOperatorNames(std::vector<CString>& names) const
{
    if (m_users.empty())
        return 0;
    for (const auto& user : m_users)
        if (user->GetRole() == CUser::kOperator)
            names.push_back(user->GetName());
    return 1;
}

const CUser* CUsersManager::GetUserAt(int index) const
{
    return (index >= 0 && index < GetUserCount()) ? m_users[index].get() : nullptr;
}

int EncodeUserPassword(CString& text)
{
    if (text.IsEmpty())
        return 0;
    text = CEncryption::Encrypt(text.str());
    return 1;
}

int DecodeUserPassword(CString& text)
{
    if (text.IsEmpty())
        return 0;
    text = CEncryption::Decrypt(text.str());
    return 1;
}
