#pragma once

// What the application object carries for every window: names, title and icon.
namespace ApplicationIdentity {

// The title the taskbar, the error boxes and the mail subject show.
inline constexpr char Title[] = "Quorvane  ver 1.0";

// Sets the names, the title and the program icon. Call once the application object exists.
void apply();

} // namespace ApplicationIdentity
