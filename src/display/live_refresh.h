#pragma once
// The display's live refresh from a shared competition file, without a window: it keeps the
// performances still pending when the display was loaded (GdRed), watches the file's change
// stamp and, once the file changed, finds the first of them validated since, one per tick, in
// order of passage. It only reads the file; the display presents what a tick found.

#include "common/change_stamp.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace kta {

// One pending performance of the matrix: the gymnast's number, the apparatus 1 to 4 and
// whether her first vault was already shown.
struct LiveEntry {
    qint64 num = 0;
    int aparell = 0;
    bool firstVaultShown = false;
};

// What a tick found to present.
struct LiveStep {
    qint64 num = 0;
    int aparell = 0;
    bool validated = false; // Control 1: shown for good; false: the first of two vaults
};

class LiveRefresh {
public:
    // Reads the stamp of a file; tests give their own.
    using StampReader = std::function<ChangeStamp(const QString& path)>;

    // The text that keeps the watch scanning whatever the file's stamp; never a stamp's text.
    static QString sentinel() { return QStringLiteral("Segueix Rotant"); }
    // Empty scans after which the watch may go idle once the stamp has settled.
    static constexpr int GracePasses = 11;

    explicit LiveRefresh(StampReader stamp = {});

    // CREARMATRIUACTUALITZAR: the matrix from the file's pending performances (Control 0,
    // apparatus 1 to 4, in order of passage) and the watch state. A file that cannot be read
    // leaves the watch dormant.
    void CREARMATRIUACTUALITZAR(const QString& path, const QString& password);
    // ACTUALITZARMATRIU: one tick. The performance to present, if any; the matrix and the
    // watch state move on as if it was shown.
    std::optional<LiveStep> ACTUALITZARMATRIU(const QString& path, const QString& password);
    // Empties the matrix and the count of empty scans (the refresh turned off).
    void clear();

    const std::vector<LiveEntry>& GdRed() const { return entries_; }
    const QString& DataFitxerVista() const { return dataFitxerVista_; }
    int PassadesBuides() const { return passadesBuides_; }

private:
    QString stampText(const QString& path) const;

    StampReader stamp_;
    std::vector<LiveEntry> entries_;
    QString dataFitxerVista_;
    int passadesBuides_ = 0;
};

} // namespace kta
