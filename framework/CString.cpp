/*
 * Implements CString's operations over its std::string member s. Negative starts and counts are
 * clamped, out-of-range requests give -1 or an empty result, and a null argument counts as empty
 * text. ReverseFind and Replace step through the text character by character with characterLength,
 * so a trail byte of a double-byte character is never taken as a match.
 */
#include "framework/CString.h"

#include "framework/TextConversion.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <strings.h>

// The bytes of the character at `at`: two for a lead byte with its trail byte, else one.
static size_t characterLength(const std::string& text, size_t at)
{
    // A lead byte that is the text's last byte counts as a character on its own.
    return isLeadByte(text[at]) && at + 1 < text.size() ? 2 : 1;
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args)
{
    va_list copy;
    // vsnprintf consumes the list it reads, so the measuring pass uses a copy and the writing pass
    // uses the original.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) {
        s.clear();
        return;
    }
    // Example: "%d" with 42 measures 2, writes into 3 bytes to leave room for the terminator, then
    // trims to 2.
    std::string out(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(&out[0], out.size(), format, args);
    out.resize(static_cast<size_t>(length));
    s.swap(out);
}

int CString::Find(const char* sub, int start) const
{
    if (start < 0)
        start = 0;
    // A start equal to the length is still searched.
    if (!sub || static_cast<size_t>(start) > s.size())
        return -1;
    size_t at = s.find(sub, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(char ch, int start) const
{
    const char text[2] = {ch, '\0'};
    return Find(text, start);
}

int CString::ReverseFind(char ch) const
{
    int found = -1;
    for (size_t at = 0; at < s.size();) {
        const size_t length = characterLength(s, at);
        // The walk goes forward and keeps the last single-byte match, because a backward scan
        // could not tell a trail byte from a character.
        if (length == 1 && s[at] == ch)
            found = static_cast<int>(at);
        at += length;
    }
    return found;
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    if (first < 0)
        first = 0;
    if (count < 0)
        count = 0;
    if (first >= GetLength())
        return CString();
    // Example: "abcdef".Mid(4, 10) cuts count to 2, giving "ef".
    count = std::min(count, GetLength() - first);
    return CString(s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    // Clamped to 0..length: Right(10) of "abc" gives "abc", and Right(-1) gives an empty string.
    count = std::max(0, std::min(count, GetLength()));
    return CString(s.substr(s.size() - static_cast<size_t>(count)));
}

// Builds the result beside the text, so each byte moves once however many matches there are;
// the search goes on after each match, as the class library's does.
// Matches start at characters only: a trail byte of a double-byte character that equals a
// pattern's byte (0x5C, the backslash, in code page 932) is part of that character.
int CString::Replace(const char* oldText, const char* newText)
{
    // An empty pattern would match at every position without advancing, so it replaces nothing.
    if (!oldText || !*oldText)
        return 0;
    const std::string_view from(oldText);
    const std::string_view to(newText ? newText : "");
    // Returns without building a copy when the bytes hold no match.
    if (s.find(from) == std::string::npos)
        return 0;
    std::string out;
    out.reserve(s.size());
    int count = 0;
    for (size_t at = 0; at < s.size();) {
        // After a match the search resumes past it: "aaa" with "aa" replaced by "b" gives "ba" and
        // a count of 1.
        if (s.compare(at, from.size(), from) == 0) {
            out.append(to);
            at += from.size();
            ++count;
            continue;
        }
        const size_t length = characterLength(s, at);
        out.append(s, at, length);
        at += length;
    }
    s.swap(out);
    return count;
}

static bool isTrimmed(char ch)
{
    // The cast keeps bytes above 0x7F from reaching isspace as negative values, which the standard
    // leaves undefined.
    return std::isspace(static_cast<unsigned char>(ch)) != 0;
}

CString& CString::Trim()
{
    return TrimRight().TrimLeft();
}

CString& CString::TrimLeft()
{
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), isTrimmed));
    return *this;
}

CString& CString::TrimRight()
{
    s.erase(std::find_if_not(s.rbegin(), s.rend(), isTrimmed).base(), s.end());
    return *this;
}

CString& CString::TrimLeft(char target)
{
    // When every byte equals target, find_first_not_of gives npos and the whole text is erased.
    s.erase(0, s.find_first_not_of(target));
    return *this;
}

CString& CString::TrimRight(char target)
{
    // npos plus one wraps to 0, so text made only of target becomes empty.
    s.erase(s.find_last_not_of(target) + 1);
    return *this;
}

CString& CString::MakeLower()
{
    for (char& ch : s)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return *this;
}

int CString::Compare(const char* other) const
{
    // A null argument compares as empty text.
    return std::strcmp(s.c_str(), other ? other : "");
}

int CString::CompareNoCase(const char* other) const
{
    return strcasecmp(s.c_str(), other ? other : "");
}
