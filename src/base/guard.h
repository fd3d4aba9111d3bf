#pragma once

#include <functional>

// Runs one piece of UI work and shows whatever it throws in the application error box.
// Every slot and event handler runs its work through here, so no exception crosses Qt.
// Returns true when the work finished without an error or a silent cancel.
bool runGuarded(const std::function<void()>& work);
