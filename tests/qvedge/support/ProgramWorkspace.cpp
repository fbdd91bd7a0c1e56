/*
 * Runs a per-process temp folder in which tests write documents, package files and program copies.
 * Every path it hands out is recorded, so the destructor can delete the files, then the subfolders
 * in reverse order, then the folder. Packages and self-contained copies come from running qvpack
 * as a separate process on a document written first. CleanRun reads the feature-control names for
 * a program path before starting it and removes those values when it goes.
 */
#include "tests/qvedge/support/ProgramWorkspace.h"

#include <fstream>

namespace {

// The package writer of tools/qvpack, run as its own process; its exit code.
DWORD runQvPack(const std::string& arguments)
{
    // A failed start and a run past the limit both give 99, which callers treat like any nonzero
    // exit: as failure.
    Program qvpack(arguments, windowsPath(QVPACK_EXE));
    if (!qvpack.started || !qvpack.waitForEnd(PROGRAM_TIME_LIMIT_MS))
        return 99;
    return qvpack.exitCode();
}

} // namespace

std::string quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

std::string configDocument(const std::string& author, bool withAddresses)
{
    // Lines end in CRLF; without addresses the urlList element stays empty.
    return "<qvx>\r\n<mode value=\"0\"/>\r\n<urlList>" +
           std::string(withAddresses ? "<u adr=\"https://example.com/\"/>" : "") + "</urlList>\r\n<author value=\"" +
           author + "\"/>\r\n</qvx>\r\n";
}

ProgramWorkspace::ProgramWorkspace()
{
    char temp[MAX_PATH] = {};
    // The temp path ends in a backslash, so the name appends directly, e.g. "C:\\Temp\\" gives
    // "C:\\Temp\\qvprogram-1234".
    GetTempPathA(MAX_PATH, temp);
    folder = std::string(temp) + "qvprogram-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
}

ProgramWorkspace::~ProgramWorkspace()
{
    for (const std::string& file : files)
        DeleteFileA(file.c_str());
    // Files go first and subfolders newest first, because RemoveDirectoryA removes only empty
    // folders and nested ones were made after their parents.
    for (auto made = subfolders.rbegin(); made != subfolders.rend(); ++made)
        RemoveDirectoryA(made->c_str());
    RemoveDirectoryA(folder.c_str());
}

std::string ProgramWorkspace::path(const std::string& name)
{
    // The path is only recorded here; nothing is created until a caller writes it.
    files.push_back(folder + "\\" + name);
    return files.back();
}

std::string ProgramWorkspace::subfolder(const std::string& name)
{
    const std::string made = folder + "\\" + name;
    // Fails when the folder exists or its parent does not; a folder that was not made is not
    // recorded.
    if (!CreateDirectoryA(made.c_str(), nullptr))
        return std::string();
    subfolders.push_back(made);
    return made;
}

std::string ProgramWorkspace::document(const std::string& name, const std::string& text)
{
    const std::string file = path(name);
    // Binary mode writes the document's CRLF line ends unchanged.
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

std::string ProgramWorkspace::package(const std::string& name, const std::string& documentText)
{
    // The source document lies beside the package as name + ".xml", and both are removed with the
    // workspace.
    const std::string xml = document(name + ".xml", documentText);
    const std::string file = path(name);
    return runQvPack("pack " + quoted(xml) + " " + quoted(file)) == 0 ? file : std::string();
}

std::string ProgramWorkspace::selfContained(const std::string& name, const std::string& documentText)
{
    const std::string xml = document(name + ".xml", documentText);
    const std::string file = path(name);
    return runQvPack("append " + quoted(programPath()) + " " + quoted(xml) + " " + quoted(file)) == 0 ? file
                                                                                                       : std::string();
}

std::string ProgramWorkspace::plainCopy(const std::string& name)
{
    const std::string file = path(name);
    return CopyFileA(programPath().c_str(), file.c_str(), FALSE) ? file : std::string();
}

// names is declared before program, so the names are read from the path before the program starts.
CleanRun::CleanRun(const std::string& arguments, const std::string& path)
    : names(featureNamesOf(path)), program(arguments, path)
{
}

CleanRun::~CleanRun()
{
    // Runs before the members are destroyed, so before the Program member's destructor.
    removeFeatureValues(names);
}
