#pragma once

#include <QString>

// The look of every window the program shows, its boxes included.
namespace WidgetStyle {

// Asks for the native Windows style ("windowsvista", from Qt's styles plugin). Where it is missing
// (another platform, a package without the plugin) Qt keeps its default style. Returns the name of
// the style in use, and logs it: a player's run log then tells whether the plugin was found.
QString apply();

} // namespace WidgetStyle
