#pragma once
// Panel: the public results display, a frameless window covering one screen with its four
// screens (scoreboard, lists, clock, pictures). It draws what its controller holds
// (display_controller.h) and hands it the keys; the capture for the organizer's thumbnail is
// the window's own picture.

#include "display/display_controller.h"
#include "display/display_database.h"
#include "display/editor_port.h"
#include "display/layout.h"
#include "display/list_model.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAudioOutput;
class QFrame;
class QLabel;
class QMediaPlayer;
class QTimer;
class QVideoWidget;
class QScreen;
class QTableView;

namespace kta {

class AjudaPanel;

class Panel : public QWidget, public DisplaySurface, public LayoutEditorPort {
    Q_OBJECT
public:
    // organizer: the window the display belongs to (its screen tells a second monitor).
    Panel(DisplayRemote& remote, QWidget* organizer);
    ~Panel() override;

    DisplayController& controller() { return controller_; }

    // Covers the screen (the whole of it, without frame).
    void placeOn(QScreen* screen);
    // Draws the controller's view.
    void render();
    // A picture of the whole window at its size in pixels.
    QImage CapturarFormulari();

    // DisplaySurface.
    void relayout() override;
    void capture() override;
    void closeDisplay() override;
    bool onSecondMonitor() const override;
    void openLayoutEditor() override;

    // LayoutEditorPort.
    QWidget* displayWindow() override { return this; }
    Screen screenShown() const override { return controller_.view().screen; }
    bool teamView() const override { return controller_.view().listKind == 2; }
    void applyStoredScoreboard() override;
    void applyStoredClock() override;
    void leaveWord(CommandWord word) override { controller_.setTag(commandText(word)); }
    void activateNow() override
    {
        controller_.activate();
        capture();
    }
    void refreshThumbnail() override { capture(); }
    int tempsCrono() const override { return remote_.tempsCrono(); }
    void setTempsCrono(int seconds) override { remote_.setTempsCrono(seconds); }
    void setTimer(DisplayTimer which, int milliseconds) override;
    void playVideo(const QString& file) override;
    void stopVideo() override;
    bool ownWindowActive() const override;
    void showHelp() override;

    // The keyboard help over the display, in the colours of the screen on show.
    std::unique_ptr<AjudaPanel> makeHelp();
    void resourcesChanged() override { remote_.resourcesChanged(); }

    // The lists' layout as last read, its grid geometry (twips) and the flags made for it.
    const ListLayout& listLayout() const { return listLayout_; }
    const GridGeometry& gridGeometry() const { return geometry_; }
    ListModel* listModel() const { return listModel_; }
    FlagCache& flags() { return flags_; }

    // Told when the display closed itself (a double Esc, or the window system's close).
    std::function<void()> closedByKeys;

    // The controls, by their names.
    QWidget* PnLocal = nullptr;
    QWidget* FrNotes = nullptr;
    QWidget* PnCrono = nullptr;
    QWidget* PnVideo = nullptr;
    QLabel* ImFons = nullptr;
    QLabel* ImApa = nullptr;
    QLabel* LbNom = nullptr;
    QLabel* LbEquip = nullptr;
    QLabel* ImFlag = nullptr;
    QFrame* Linia = nullptr;
    QLabel* LbExe = nullptr;
    QLabel* LbPenal = nullptr;
    QLabel* LbEle = nullptr;
    QLabel* LbPunts = nullptr;
    QLabel* LbRan = nullptr;
    QLabel* LbJut = nullptr;
    QLabel* LbSalt = nullptr;
    QLabel* ImGo = nullptr;
    std::array<QLabel*, 4> LbTime{};
    std::array<QLabel*, 2> LbTime2{};
    std::array<QLabel*, 4> LbPredeN{};
    QLabel* ImClassi = nullptr;
    QLabel* LbCate = nullptr;
    QLabel* LbSub = nullptr;
    QLabel* LbRot = nullptr;
    QFrame* Line1 = nullptr;
    QLabel* TxCompe = nullptr;
    QLabel* LbPrede = nullptr;
    QTableView* SgClas = nullptr;
    QLabel* ImCrono = nullptr;
    std::array<QLabel*, 2> LbEnt{};
    QFrame* Line2 = nullptr;
    QLabel* LbPredeC = nullptr;
    QLabel* PcImatge = nullptr;  // a picture at its own size, centred
    QLabel* ImImatge = nullptr;  // a picture stretched over the window
    QWidget* PcVideo = nullptr;  // the video, over the whole window
    QMediaPlayer* AmVideo = nullptr;
    QTimer* Timer = nullptr;     // the live refresh
    QTimer* TmAuto = nullptr;    // the automatic paging

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Anchor {
        int x = 0;
        int y = 0;
        bool right = false; // x is the right edge
    };
    int px(int twips) const;
    void build();
    void applyScoreboard(const std::vector<LayoutRow>& rows);
    void applyLists(const std::vector<LayoutRow>& rows);
    void applyClock(const std::vector<LayoutRow>& rows);
    void applyLabel(QLabel* label, const LayoutRow& row, bool withBackgroundStyle);
    void applyPicture(QLabel* picture, const LayoutRow& row, bool withVisible);
    void applyLine(QFrame* line, QWidget* screen, const LayoutRow& row);
    void place(QLabel* label);
    void setText(QLabel* label, const LabelState& state);
    void renderList(const DisplayView& view);
    void renderPictures(const DisplayView& view);
    void playerStateChanged();
    void ensurePlayer();
    template <typename Step>
    void guarded(const char* what, Step step);
    QPixmap apparatusPicture(int aparell, const QSize& size) const;
    QPixmap goPicture(GoPicture which) const;

    QWidget* organizer_;
    DisplayRemote& remote_;
    DisplayController controller_;
    std::vector<std::pair<QLabel*, Anchor>> anchors_;
    QString shownFlag_;
    int shownApparatus_ = -1;
    GoPicture shownGo_ = GoPicture::None;
    int shownCrono_ = -1;
    bool editorOpen_ = false;
    bool laidOut_ = false; // a layout was applied (the first one may come from the factory rows)
    std::vector<LayoutRow> boardRows_;
    std::vector<LayoutRow> clockRows_;
    ListModel* listModel_ = nullptr;
    FlagCache flags_;
    ListLayout listLayout_;
    // The list titles the layout shows (LbSub, LbRot, LbCate): a hidden one stays hidden.
    std::array<bool, 3> titlesVisible_{true, true, true};
    GridGeometry geometry_;
    QVideoWidget* videoWidget_ = nullptr;
    QAudioOutput* audio_ = nullptr;
    QString shownPicture_;
};

} // namespace kta
