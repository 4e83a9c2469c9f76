#pragma once
// Hands the program's way into the lesson window over to the start-up code:
// frmSpell on the real video component, shown (its first show runs the
// load), with the start-up guard started when the caller asks for it.
namespace kelvo {

void installLessonWindowOpener();

}  // namespace kelvo
