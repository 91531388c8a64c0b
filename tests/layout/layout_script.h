// The installation script the layout tests lay a product out with.
#pragma once

namespace qs::layout {

// Lines end in CRLF, so the first two lines take 15 and 13 characters; the tests insert extra
// [APPLICATION] keys at offset 28, right after the VERSION line.
inline constexpr const char* kScript = "[APPLICATION]\r\n"
                                       "VERSION=2.8\r\n"
                                       "NAME=Layout Test\r\n"
                                       "DIRECTORY=c:\\ltest\r\n"
                                       "\r\n[COMPONENTS]\r\n1=Program\r\n2=Data\r\n"
                                       "\r\n[DIRECTORIES]\r\n1=data\r\n"
                                       "\r\n[FILES]\r\n"
                                       "app.exe=app.exe 0 4096 A 1 0 0 N NB\r\n"
                                       "big.dat=big.dat 0 0 A 2 0 1 N A\r\n";

} // namespace qs::layout
