#pragma once
// The figure and sample viewer: the kind and number lists, the zoom and fit
// buttons (one row) and the scroll box with the picture. The same viewer is
// docked in the side panel's lower pane and stands in the detached window;
// both keep their state in the part's setup.ini [図・仕上り見本].
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

#include "practical/layout/dpi_sizes.h"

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
  // stored state reset, first picture). The panel's own icons and its
  // ShiagariTitleLbl are found by name in the parent's window.
  void setUpDocked();
  // The detached window's InitialDisplay: icons, fit icons, title, kind list.
  void setUpDetached();
  void makeZSFileList();   // MakeZSFileList
  void showZSImage();      // ShowZSImage
  void fitZSImage();       // FitZSImage
  void paintFitIcons();    // from the stored 表示方法
  // Take over kind and number from setup.ini (SetDrawZSImage).
  void takeOverStoredState();
  // Wheel at a global position: one line up (delta > 0) or down when over the
  // picture or the scroll box. True when it was over them.
  bool wheelAt(const QPoint& globalPos, int delta);

  // What is loaded and shown, for the owner and for tests.
  QLabel* picture() const { return MihonImg; }
  QLabel* note() const { return note_; }
  QSize loadedSize() const { return QSize(ZSWidth, ZSHeight); }  // 0 x 0 while none
  const QString& loadedPath() const { return ZSFilePath; }
  const QStringList& fileNames() const { return FileNameList; }
  int zoom() const { return ZoomRituZS; }  // the docked viewer's current zoom

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  std::string setupIni() const;
  std::string read(std::string_view section, std::string_view key) const;
  void write(std::string_view key, const std::string& value) const;  // [図・仕上り見本]
  void log(const QString& action) const;
  void paint(std::string_view id);
  void placeRow();
  void fillKindList();
  void onKindChosen();
  void onNumberChosen();
  void onZoom(const QString& hint);
  void onFit(bool wholePage);
  bool pictureFileExists() const;
  void placePicture(QPoint offset, QSize size);
  void drawPicture(QSize size);
  // A picture that cannot be shown: a line in Error.log and a note in the view.
  void showFailure(const QString& why);

  Kind kind_;
  QString buKbn_;
  DpiSizes d_;
  QWidget* ShiagariBtnTitlePnl;
  QComboBox* ShiagariKbnCmb;
  QComboBox* ShiagariFileCmb;
  QLabel* ShiagariMinusImg;
  QLabel* Shiagari100Img;
  QLabel* ShiagariPlusImg;
  QLabel* PageWindowImg;
  QLabel* Page1Img;
  QScrollArea* MihonScBox;
  QWidget* canvas_;  // the scroll box's content: the picture at its offset
  QLabel* MihonImg;
  QLabel* note_;  // why the picture is not shown

  QStringList FileNameList;
  int ZSCount = 0;
  int ZSWidth = 0;
  int ZSHeight = 0;
  QString ZSFilePath;
  int ZoomRtTypeWP = 100;
  int ZoomRituZS = 100;
  // The decoded picture of ZSFilePath, so that a zoom click does not decode the file again.
  QImage source_;
  QString sourcePath_;
  QString failure_;        // why source_ could not be decoded
  QString loggedFailure_;  // the picture whose failure was logged
};

}  // namespace kt::practical
