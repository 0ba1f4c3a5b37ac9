#pragma once
// The figure and sample viewer: the kind and number lists, the zoom and fit
// buttons (one row) and the scroll box with the picture. The same viewer is
// docked in the side panel's lower pane and stands in the detached window;
// both keep their state in the part's setup.ini [図・仕上り見本].
#include <QObject>
#include <QString>

class QComboBox;
class QLabel;
class QScrollArea;
class QWidget;

namespace kt::practical {

class SampleViewer : public QObject {
  Q_OBJECT
 public:
  enum class Kind { Docked, Detached };
  // The two widgets are created as children of parent: the button row
  // (ShiagariBtnTitlePnl) and the scroll box (MihonScBox with MihonImg). Their
  // geometry is the owner's business.
  SampleViewer(Kind kind, const QString& buKbn, int dpi, QWidget* parent);
  ~SampleViewer() override;

  QWidget* buttonRow() const;
  QWidget* scrollBox() const;
  // The pane title: "見本ボタン名", or "図・仕上り見本" when empty.
  QString paneTitle() const;

  // The docked set-up at the panel's start-up (icons, title, kind list, the
  // stored state reset, first picture).
  void setUpDocked();
  // The detached window's InitialDisplay: icons, fit icons, title, kind list.
  void initialDisplay();
  void makeZSFileList();   // MakeZSFileList
  void showZSImage();      // ShowZSImage
  void fitZSImage();       // FitZSImage
  void paintFitIcons();    // from the stored 表示方法
  // Take over kind and number from setup.ini (SetDrawZSImage).
  void takeOverStoredState();
  // Wheel at a global position: one line up (delta > 0) or down when over the
  // picture or the scroll box. True when it was over them.
  bool wheelAt(const QPoint& globalPos, int delta);
};

}  // namespace kt::practical
