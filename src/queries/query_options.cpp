#include "queries/query_options.h"

#include "common/score.h"

namespace kta {

int QueryOptions::bestCount() const
{
    const int n = valWhole<int>(TxNum);
    return n >= 1 ? n : 0;
}

bool QueryOptions::perApparatus() const
{
    return (OpNotesPunts == 1 || OpNotesPunts == 3) && kindEnabled[0];
}

bool QueryOptions::average() const { return OpNotesPunts == 0 || OpNotesPunts == 1; }

int QueryOptions::bandNumber(const QString& text) { return valWhole<int>(text); }

} // namespace kta
