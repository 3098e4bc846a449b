#pragma once
// Texts between UTF-8 and the UTF-16 of the wide API. Paths are kept in UTF-8, so that a folder
// whose name the ANSI code page cannot hold is still found; the system calls get UTF-16.
#include <string>
#include <string_view>

namespace vdx::win32 {

// Bytes that are no UTF-8 become U+FFFD each.
std::wstring Utf16FromUtf8(std::string_view utf8);
// A lone surrogate becomes U+FFFD.
std::string Utf8FromUtf16(std::wstring_view utf16);
// The ANSI code page's form: what the page cannot hold becomes '?'.
std::string AnsiFromUtf16(std::wstring_view utf16);
// A path for the wide API: UTF-8; a path that is no UTF-8 is read in the ANSI code page, as the
// C runtime's narrow functions read it.
std::wstring WidePath(std::string_view path);

}  // namespace vdx::win32
