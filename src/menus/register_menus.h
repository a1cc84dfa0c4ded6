#pragma once
// Registers the menu and presentation components, their fields and their button operations.
namespace tt {
class Registry;
}

void registerMenuComponents(tt::Registry& r);
