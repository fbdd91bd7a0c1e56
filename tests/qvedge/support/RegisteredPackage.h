#pragma once
// A package file named for a program under HKLM, as an installer names it; the program's key
// is removed again. Taken in turn with the other tests' keys there.
#include "tests/qvedge/support/RegistryKeyTurn.h"

#include <string>

class RegisteredPackage {
public:
    RegisteredPackage(const std::string& baseName, const std::string& file)
        : programKey("SOFTWARE\\Quorvels\\" + baseName)
    {
        const std::string key = programKey + "\\Settings";
        set = turn.taken && RegSetKeyValueA(HKEY_LOCAL_MACHINE, key.c_str(), "Data", REG_SZ, file.c_str(),
                                            static_cast<DWORD>(file.size() + 1)) == ERROR_SUCCESS;
    }
    ~RegisteredPackage() { RegDeleteTreeA(HKEY_LOCAL_MACHINE, programKey.c_str()); }
    RegisteredPackage(const RegisteredPackage&) = delete;
    RegisteredPackage& operator=(const RegisteredPackage&) = delete;

    bool set = false;

private:
    RegistryKeyTurn turn;
    std::string programKey;
};
