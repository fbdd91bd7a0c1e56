// The package writer of tools/qvpack, run as its own Wine process.
#include "common/Crypto.h"
#include "common/PackageFormat.h"
#include "tests/CapturedRun.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {
// After this the captured run is stopped, and the test then fails because the run did not end.
constexpr DWORD QVPACK_TIME_LIMIT_MS = 30000;

CapturedRun RunQvPack(const std::string& arguments)
{
    // The executable path is quoted so that spaces in it stay within one argument.
    return runCaptured(std::string("\"") + QVPACK_EXE + "\" " + arguments, QVPACK_TIME_LIMIT_MS);
}

std::string Quoted(const char* path)
{
    return std::string("\"") + path + "\"";
}

class QvPackTest : public testing::Test {
protected:
    // An assertion in SetUp ends the test before its body when the input file cannot be written.
    void SetUp() override { ASSERT_TRUE(WriteBytes(xml.Path(), config)); }

    // CR LF line ends are kept in the config; the decrypted text must match it byte for byte, so
    // packing may not change them.
    const std::string config = "<qvx>\r\n<urlList><u adr=\"https://example.com/\"/></urlList>\r\n</qvx>\r\n";
    TempFile xml;
    TempFile output;
};
}  // namespace

TEST_F(QvPackTest, PackWritesAPackageFileThatDecrypts)
{
    const CapturedRun run = RunQvPack("pack " + Quoted(xml.Path()) + " " + Quoted(output.Path()));
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(0u, run.exitCode);
    // A package writer run from scripts says nothing when it succeeds.
    EXPECT_EQ("", run.out);
    EXPECT_EQ("", run.err);
    CString text;
    // Reading the package back through the program's own decryption proves that both sides agree
    // on the format and the key.
    ASSERT_TRUE(GetDecryptedFile(output.Path(), text));
    EXPECT_EQ(config, text.str());
}

TEST_F(QvPackTest, AppendWritesProgramPayloadLengthAndTag)
{
    // The length is given explicitly because the text holds NULs: 2 + 2 + 13 bytes make 17.
    const std::string program = std::string("MZ\0\0program bytes", 17);
    TempFile programFile;
    ASSERT_TRUE(WriteBytes(programFile.Path(), program));
    const CapturedRun run =
        RunQvPack("append " + Quoted(programFile.Path()) + " " + Quoted(xml.Path()) + " " + Quoted(output.Path()));
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(0u, run.exitCode);
    EXPECT_EQ("", run.out);
    EXPECT_EQ("", run.err);

    std::string written = ReadBytes(output.Path());
    // The output is the program bytes, the encrypted payload, its length field and the tag, in
    // that order.
    const size_t trailerSize = payloadLengthSize + selfContainedTagLength;
    ASSERT_GT(written.size(), program.size() + trailerSize);
    EXPECT_EQ(program, written.substr(0, program.size()));
    EXPECT_EQ("QVX2.6", written.substr(written.size() - selfContainedTagLength));

    const unsigned char* length = reinterpret_cast<const unsigned char*>(&written[written.size() - trailerSize]);
    // A little-endian 32-bit length; the top byte is widened to uint32_t first, because shifting a
    // promoted int by 24 overflows when that byte is 0x80 or more.
    uint32_t payloadSize = length[0] | length[1] << 8 | length[2] << 16 | uint32_t(length[3]) << 24;
    // The length field must cover exactly the bytes between the program and the trailer.
    ASSERT_EQ(written.size() - program.size() - trailerSize, payloadSize);

    std::string payload = written.substr(program.size(), payloadSize);
    CByteArray ciphertext;
    ciphertext.SetSize(static_cast<int>(payload.size()));
    std::copy(payload.begin(), payload.end(), ciphertext.GetData());
    MFC::CCrypto crypto;
    CString text;
    // The same pass phrase the package writer uses, so the payload decrypts here.
    ASSERT_TRUE(crypto.DeriveKey(configPassPhrase));
    ASSERT_TRUE(crypto.DecryptString(ciphertext, text));
    EXPECT_EQ(config, text.str());
}

TEST_F(QvPackTest, UnreadableInputFailsWithoutOutputAndNamesTheFile)
{
    // A name beside our own unique temporary file, so no parallel test can be given it.
    const std::string target = std::string(output.Path()) + ".out";
    // A name beside the fixture's temporary file, which never exists.
    const std::string missing = std::string(xml.Path()) + ".missing";
    const CapturedRun run = RunQvPack("pack " + Quoted(missing.c_str()) + " " + Quoted(target.c_str()));
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(1u, run.exitCode);
    // A failed read must leave no output file behind, not even an empty one.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(target.c_str()));
    EXPECT_EQ("", run.out);
    EXPECT_EQ("qvpack: cannot read " + missing + "\n", run.err);
}

// Wrong usage gives the usage text on the error output and exit code 2; asking for help
// gives the same text on the standard output and exit code 0.
TEST_F(QvPackTest, WrongUsageAndHelp)
{
    // The help text serves as the reference that every wrong usage below must print on the error
    // output.
    const CapturedRun help = RunQvPack("--help");
    ASSERT_TRUE(help.ended);
    EXPECT_EQ(0u, help.exitCode);
    EXPECT_EQ("", help.err);
    EXPECT_EQ(0u, help.out.find("Usage:\n")) << help.out;
    EXPECT_NE(std::string::npos, help.out.find("qvpack pack <config.xml> <package.dat>"));
    EXPECT_NE(std::string::npos, help.out.find("qvpack append <program.exe> <config.xml> <output.scr>"));

    EXPECT_EQ(help.out, RunQvPack("-h").out);
    // No arguments, too few or unknown ones, and a trailing argument after --help all count as
    // wrong usage.
    for (const char* arguments : {"", "pack onlyone", "unpack a b", "append a b", "--help extra"}) {
        const CapturedRun wrong = RunQvPack(arguments);
        ASSERT_TRUE(wrong.ended) << arguments;
        EXPECT_EQ(2u, wrong.exitCode) << arguments;
        EXPECT_EQ("", wrong.out) << arguments;
        EXPECT_EQ(help.out, wrong.err) << arguments;
    }
}
