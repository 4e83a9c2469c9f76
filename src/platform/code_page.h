#pragma once
// Text in the database, the list and the notes is 8-bit in the system's ANSI
// code page (Windows-1252). Widgets show it decoded and it is encoded back the
// same way; a character the code page lacks becomes '?'.
#include <QString>
#include <string>
#include <string_view>

namespace kelvo {

QString fromAnsi(std::string_view bytes);
std::string toAnsi(const QString& text);

}  // namespace kelvo
