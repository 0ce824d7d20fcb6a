#pragma once

#include <QtGlobal>

namespace veld::drives {

// While one is alive (on any thread), a folder listing kept for finding names
// without regard to case holds as long as the folder has not changed since the
// listing or this program's last noted change to it: a pass that writes a file
// after the other lists each folder once, however long each write takes.
// Outside a pass, a listing taken or updated within a moment of the folder's
// last change is read again once that moment is over, in case another program
// changed the folder within the same tick of its clock.
class ListingPass {
public:
    ListingPass();
    ~ListingPass();
    ListingPass(const ListingPass &) = delete;
    ListingPass &operator=(const ListingPass &) = delete;
};

// How many times a folder was read to find a name without regard to case
// (benchmarks and tests watch that a pass reads each folder once).
quint64 folderReads();

} // namespace veld::drives
