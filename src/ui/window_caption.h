#pragma once
#include <QString>

namespace kelvo {

// Every window's caption: the product, its version, two blanks and the site's host.
QString windowCaption();

}  // namespace kelvo
