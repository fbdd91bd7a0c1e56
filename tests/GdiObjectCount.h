#pragma once
// The GDI objects a process holds, for the tests' leak checks and the benchmark's.
#include "framework/Win.h"

#include <winternl.h>

#include <vector>

// Wine does not count GDI objects (GetGuiResources answers 0): count the used entries of
// the process's GDI handle table instead. An entry is 24 bytes; its type field (byte 14)
// is cleared when the object is deleted, while its object field stays set. -1 when the
// table cannot be read.
inline int gdiObjectsOf(HANDLE process)
{
    using QueryProc = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    auto query = reinterpret_cast<QueryProc>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess"));
    PROCESS_BASIC_INFORMATION basic = {};
    if (!query || query(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0)
        return -1;
    const size_t tableOffset = sizeof(void*) == 4 ? 0x94 : 0xF8;
    void* table = nullptr;
    if (!ReadProcessMemory(process, reinterpret_cast<const char*>(basic.PebBaseAddress) + tableOffset, &table,
                           sizeof table, nullptr) ||
        !table)
        return -1;
    constexpr size_t ENTRY = 24;
    constexpr size_t ENTRIES = 0x4000;
    std::vector<unsigned char> entries(ENTRY * ENTRIES);
    SIZE_T read = 0;
    ReadProcessMemory(process, table, entries.data(), entries.size(), &read);
    int used = 0;
    for (size_t at = 0; at + ENTRY <= read; at += ENTRY)
        if (entries[at + 14] || entries[at + 15])
            ++used;
    return used;
}
