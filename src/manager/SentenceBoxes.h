#pragma once

#include <QString>

namespace quorlen {

// The edit area of a library window: the sentence text and its start and end times in
// seconds, as the user typed them.
struct SentenceBoxes
{
    QString sentence;
    QString starttime;
    QString endtime;
};

} // namespace quorlen
