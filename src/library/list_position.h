#pragma once
// The selection arithmetic of RestoreListPosition, free of any list widget.
// The list refuses a selected index outside -1 .. entryCount - 1 and keeps the
// selection it had.
namespace kelvo {

// The selected index after asking the list for `requested`: `requested` when
// it lies within -1 .. entryCount - 1, otherwise `present` (refused).
int requestSelectedIndex(int present, int requested, int entryCount);

// The two selection steps of RestoreListPosition with the saved position p:
// first "present + p", then "present + 1". A step whose index differs from the
// one before runs the list's click handling.
struct RestoredListPosition {
    int afterFirstStep;   // index after asking for present + p
    int afterSecondStep;  // index after asking for that + 1: the final selection
};

// At load the present index is -1. With N entries: p = 0 selects 0; p in
// 1..N-1 selects p - 1 and then p; p = N selects N - 1 and stays; p > N or
// p < 0 selects 0; an empty list stays at -1.
RestoredListPosition restoreListPosition(int p, int entryCount, int present = -1);

}  // namespace kelvo
