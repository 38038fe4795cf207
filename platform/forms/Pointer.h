#pragma once
// The mouse pointer after a long step: every hourglass set on the way is taken down, however many
// nested steps set one and whichever of them ended early.
namespace forms {

// Back to the default pointer, whatever override cursors are in force.
void restoreDefaultPointer();

}  // namespace forms
