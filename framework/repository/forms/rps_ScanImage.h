#pragma once

#include "appframe/ui/ac_Form.h"
#include "rps_ClassCreator.h"

#include <QImage>
#include <QPoint>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenuBar;
class QToolBar;
class TacCustomSettings;
class TacScanner;

namespace Ui {
class TrpsScanImage;
}

enum TColorDepth
{
    BlackAndWhite,
    Greyscale,
    Color24bit
};

enum TPaperOrientation
{
    Portrait,
    Landscape,
    Rotate90,
    Rotate180
};

// The internal parameter of the scan dialog that carries the picture; the picture's name and the
// result travel in the framework's csPictureName and csResultParam.
inline constexpr char csScanPicture[] = "SCANPICTURE";

// The window in which a paper document is scanned to be attached to a record: the user picks the
// device, resolution, colour depth and orientation, scans, looks at the picture and saves it under
// a document name. The caller's picture travels as PNG bytes in the internal parameter
// "SCANPICTURE" (no object address is passed); when the dialog closes that parameter holds the
// dialog's picture, "RESULT" says whether it was saved and "PICTURENAME" gives its name.
class TrpsScanImage : public TacForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsScanImage(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                       const TVarList* internalParameters = nullptr);
    ~TrpsScanImage() override;

    void FormThread() override;

    // The four settings of the settings domain "Forms.TrpsScanImage".
    void LoadFormSettings(const TacCustomSettings& settings);
    void SaveFormSettings(TacCustomSettings& settings) const;

    TColorDepth ColorDepth() const { return m_colorDepth; }
    void SetColorDepth(TColorDepth value);
    int DPI() const { return m_dpi; }
    void SetDPI(int value);
    TPaperOrientation Orientation() const { return m_orientation; }
    void SetOrientation(TPaperOrientation value);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool value);

    TacScanner& Scanner() const { return *m_scanner; }
    const QImage& Picture() const { return m_picture; }
    const QString& PictureName() const { return m_pictureName; }
    bool DataChanged() const { return m_dataChanged; }

    QAction* actSave() const { return m_actSave; }
    QAction* actPreview() const { return m_actPreview; }
    QAction* actSelectSource() const { return m_actSelectSource; }
    QAction* actStrech() const { return m_actStrech; }
    QAction* actExit() const { return m_actExit; }

protected:
    void DoClose(TCloseAction& action) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void BuildMenu();
    void BuildToolbars();
    QComboBox* AddParamCombo(QToolBar* bar, const QString& name, const QString& caption, int width);
    void ReadScannerInfo();
    void SelectDPIItem();
    void SelectItem(QComboBox* combo, int index);
    void UpdateActions();
    void UpdateStatusBar();
    void ShowPicture();
    void ReportMissingParam(const QString& name);

    void actPreviewExecute();
    void actSaveExecute();
    void actSelectSourceExecute();
    void actStrechExecute();
    void acScannerScannedBitmap();
    void FormCloseQuery(bool& canClose);
    bool PanImage(QEvent* event);

    std::unique_ptr<Ui::TrpsScanImage> m_ui;
    std::unique_ptr<TacScanner> m_scanner;
    QMenuBar* m_menuBar = nullptr;
    QAction* m_actSave = nullptr;
    QAction* m_actPreview = nullptr;
    QAction* m_actSelectSource = nullptr;
    QAction* m_actStrech = nullptr;
    QAction* m_actExit = nullptr;
    QComboBox* m_cbOrientation = nullptr;
    QComboBox* m_cbColorDepth = nullptr;
    QComboBox* m_cbDPI = nullptr;
    QList<QLabel*> m_panels;

    TColorDepth m_colorDepth = BlackAndWhite;
    int m_dpi = 100;
    TPaperOrientation m_orientation = Portrait;
    int m_pictureHeight = 0;
    int m_pictureWidth = 0;
    qint64 m_pictureSize = 0;
    QString m_pictureName;
    bool m_stretch = false;
    bool m_supportsDPI = false;
    bool m_supportsColorDepth = false;
    bool m_supportsOrientation = false;
    bool m_supportsAutoBright = false;
    bool m_dataChanged = false;
    bool m_hasScanPicture = false;
    bool m_closeAfterScan = false;
    QImage m_picture;
    QPoint m_dragStart;
    bool m_dragging = false;
};
