#pragma once
// The display's live refresh from a shared competition, without a window: it keeps the
// performances still pending when the display was loaded (GdRed), watches the competition's
// change stamp and, once it changed, finds the first of them validated since, one per tick, in
// order of passage. It only reads; the display presents what a tick found. The competition is
// opened through the program's opener, so that on a computer working on the server it is read
// there (its stamp is then the server's count of committed writes).

#include "common/change_stamp.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kta {

class Database;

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
    ~LiveRefresh();
    LiveRefresh(LiveRefresh&&) noexcept;
    LiveRefresh& operator=(LiveRefresh&&) noexcept;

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
    // The competition at path as the opener gives it. A connection to the server is kept from
    // tick to tick (until the competition moves); a file is opened for each read.
    Database& reader(const QString& path, const QString& password);
    void doneReading();
    QString stampText(const QString& path);

    StampReader stamp_;
    std::unique_ptr<Database> server_;
    std::unique_ptr<Database> file_;
    int serverGeneration_ = 0;
    std::vector<LiveEntry> entries_;
    QString dataFitxerVista_;
    int passadesBuides_ = 0;
};

} // namespace kta
