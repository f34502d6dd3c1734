#pragma once

// What the application object carries for every window: names, title and icon.
namespace ApplicationIdentity {

// Sets the names, the title ("Quorvane  ver " and the version) and the program icon. Call once
// the application object exists.
void apply();

} // namespace ApplicationIdentity
