#pragma once
// The address the browser is sent for one a view is given: under Wine the browser is a
// host program, and a file address of a Windows drive path must name the host's file.
#include <string>

// A "file:" address of a drive path, in UTF-8, becomes the host's file address (query and
// fragment kept); any other address, and every address where there is no Wine or Wine cannot
// map the path, goes as it is.
std::string browserAddress(const std::string& address);
