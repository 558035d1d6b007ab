#pragma once

#include <QIcon>

namespace ApplicationIcon {

// Corvane's icon in every size the program carries, from its resources.
QIcon icon();

// Makes it the icon of every window, the message boxes shown before the wizard included.
void install();

} // namespace ApplicationIcon
