#pragma once
// Where a device scan's collecting puts the files it takes. A tree's files are handed over as
// listed, their size unread: the sink reads it where it opens them and tells the walk how many
// of them were within size, so that the file cap counts exactly what the size rule keeps.
#include <QByteArray>

namespace scan {

class FileSink {
public:
    virtual ~FileSink() = default;
    // sizeTest: the file counts only when it is 1 … sizeLimit bytes long; otherwise it is skipped.
    // Without it the file counts as it is (already tested, or exempt from the rule).
    virtual void add(QByteArray path, bool sizeTest) = 0;
    // Whether at least count of the files added so far count; waits while that cannot be told yet.
    virtual bool holdsAtLeast(qsizetype count) = 0;
};

} // namespace scan
