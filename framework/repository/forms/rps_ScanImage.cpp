/*
 * Lets the user scan a picture, look at it and hand it back to the caller through the internal
 * parameters. The combo boxes set orientation, colour depth and resolution in fields of the form,
 * and a preview passes them to the scanner just before it acquires. The picture comes back through
 * the scanner's callback, which stores it and marks it as unsaved. Saving records only the result
 * flag and the document name; the PNG bytes are written when the form closes. Closing during a
 * scan cancels the scan first and is repeated after it.
 */
#include "rps_ScanImage.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/models/ac_CustomSettings.h"
#include "appframe/runtime/ac_Scanner.h"
#include "appframe/runtime/ac_Utils.h"
#include "appframe/ui/ac_Dialogs.h"

#include "ui_rps_ScanImage.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <optional>
#include <type_traits>

namespace {

// Pixels a status-bar panel gets beyond the width of its text.
constexpr int iDifAfterText = 10;

// LoadFormSettings and SaveFormSettings share these keys. A changed key no longer finds the value
// stored under the old one, and the field then keeps the value it had.
const QString StretchKey = QStringLiteral("FormSettings.Stretch");
const QString DPIKey = QStringLiteral("FormSettings.DPI");
// The key is spelt as the settings have always been stored.
const QString OrientationKey = QStringLiteral("FormSettings.Orinetation");
const QString ColorDepthKey = QStringLiteral("FormSettings.ColorDepth");

QString MenuCaption(const QString& key)
{
    return CentreMessage(QStringLiteral("messages.menus.captions.") + key);
}

QString MenuCategory(const QString& key)
{
    return CentreMessage(QStringLiteral("messages.menus.categories.") + key);
}

QString Caption(const QString& key)
{
    return CentreMessage(QStringLiteral("messages.captions.") + key);
}

// The stored value converted; none for a missing, null or unreadable one.
template <class T> std::optional<T> Stored(const TacCustomSettings& settings, const QString& key)
{
    if (!settings.ValueExists(key))
        return std::nullopt;
    const kis::Variant value = settings.GetValue(key);
    if (value.IsEmptyOrNull())
        return std::nullopt;
    try {
        // Every type other than bool is read as an integer, so enumerations are asked for as int
        // and cast by the caller.
        if constexpr (std::is_same_v<T, bool>)
            return value.AsBool();
        else
            return value.AsInt();
    } catch (const kis::VariantError&) {
        // A value that cannot be converted counts as not stored, so one bad setting does not stop
        // the others from loading.
        return std::nullopt;
    }
}

// The scanner's turn for each orientation (quarter turns clockwise): landscape is the page laid
// on its side, turned back by a quarter against the clock.
quint8 QuarterTurns(TPaperOrientation orientation)
{
    switch (orientation) {
    case Portrait:
        return 0;
    case Landscape:
        // Three quarter turns clockwise, 270 degrees, end where one quarter turn against the clock
        // does.
        return 3;
    case Rotate90:
        return 1;
    case Rotate180:
        return 2;
    }
    return 0;
}

} // namespace

// Sets up the scanner, the status bar and the commands. CreateActions has to come before BuildMenu
// and BuildToolbars, which put the actions it makes into the menu and the tool bar.
TrpsScanImage::TrpsScanImage(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TacForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TrpsScanImage>()),
      m_scanner(std::make_unique<TacScanner>())
{
    m_ui->setupUi(this);
    m_scanner->setObjectName(QStringLiteral("acScanner"));
    // The picture comes back to the caller; no file of it is kept.
    m_scanner->SetTempFile(QStringLiteral("temp.tmp"));
    m_scanner->SetSaveToTemp(false);
    m_scanner->OnScannedBitmap = [this](QObject*) { acScannerScannedBitmap(); };
    // A negative percentage means that the progress is not known and gives the text without a
    // number; 40 gives "Snímání... 40 %". The panel it writes to is made in the loop below, so no
    // scan may start before that loop has run.
    connect(m_scanner.get(), &TacScanner::Progress, this, [this](int percent) {
        m_panels[3]->setText(percent < 0 ? QStringLiteral(" Snímání...")
                                         : QStringLiteral(" Snímání... %1 %").arg(percent));
    });
    // The mouse events of the picture then pass through eventFilter, where PanImage turns them
    // into scrolling.
    m_ui->Image->installEventFilter(this);

    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(m_ui->StatusBar);
        panel->setObjectName(QStringLiteral("StatusBarPanel%1").arg(i));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        if (i < 2)
            panel->setAlignment(Qt::AlignCenter);
        if (i < 3)
            panel->setMinimumWidth(80);
        // Stretch 1 gives the last panel, the one for scanning progress, the width the first three
        // leave; UpdateStatusBar later fixes those to their texts.
        m_ui->StatusBar->addWidget(panel, i == 3 ? 1 : 0);
        m_panels << panel;
    }

    CreateActions();
    BuildMenu();
    BuildToolbars();
    OnCloseQuery = [this](QObject*, bool& canClose) { FormCloseQuery(canClose); };
}

TrpsScanImage::~TrpsScanImage()
{
    // Both callbacks capture this. The scanner is a member and still exists here, as members are
    // destroyed only after the destructor's body.
    OnCloseQuery = nullptr;
    m_scanner->OnScannedBitmap = nullptr;
}

void TrpsScanImage::CreateActions()
{
    // Makes an action owned by the form. Adding it to the form as well lets its shortcut work
    // anywhere in the window, not only through a menu or tool bar. The hint is the caption without
    // its mnemonic mark, so "&Uložit" gives "Uložit", and an empty key sequence means no shortcut.
    const auto make = [this](const char* name, const QString& caption, const QString& category,
                             const QKeySequence& shortcut, void (TrpsScanImage::*slot)()) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(QString(caption).remove(u'&'));
        action->setProperty("category", category);
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    const QString editing = QStringLiteral("Editace");
    m_actSave = make("actSave", QStringLiteral("&Uložit"), editing, QKeySequence(QStringLiteral("Ctrl+S")),
                     &TrpsScanImage::actSaveExecute);
    m_actPreview = make("actPreview", QStringLiteral("Náhled"), editing,
                        QKeySequence(QStringLiteral("Ctrl+N")), &TrpsScanImage::actPreviewExecute);
    m_actSelectSource = make("actSelectSource", QStringLiteral("Výběr zdroje.."), editing,
                             QKeySequence(QStringLiteral("Ctrl+Z")), &TrpsScanImage::actSelectSourceExecute);
    // Replaces the hint taken from the caption, which would end in the two dots.
    m_actSelectSource->setToolTip(QStringLiteral("Výběr zdroje"));
    m_actStrech = make("actStrech", QStringLiteral("Přizpůsobit velikosti"), QStringLiteral("Zobrazení"), {},
                       &TrpsScanImage::actStrechExecute);
    m_actStrech->setCheckable(true);
    m_actExit = make("actExit", QStringLiteral("&Konec"), editing, {}, &TrpsScanImage::Close);
    // The tool bar shows pictures only, as the hints name the actions.
    const QStyle* look = style();
    m_actPreview->setIcon(look->standardIcon(QStyle::SP_FileDialogContentsView));
    m_actSave->setIcon(look->standardIcon(QStyle::SP_DialogSaveButton));
    m_actSelectSource->setIcon(look->standardIcon(QStyle::SP_ComputerIcon));
    m_actExit->setIcon(look->standardIcon(QStyle::SP_DialogCloseButton));
}

void TrpsScanImage::BuildMenu()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("tbMenu"));
    m_ui->lyMain->setMenuBar(m_menuBar);

    QMenu* editing = m_menuBar->addMenu(MenuCaption(QStringLiteral("editing")));
    editing->setObjectName(QStringLiteral("siEditace"));
    editing->addAction(m_actPreview);
    editing->addAction(m_actSave);
    editing->addSeparator();
    editing->addAction(m_actSelectSource);
    editing->addSeparator();
    editing->addAction(m_actExit);

    QMenu* view = m_menuBar->addMenu(MenuCaption(QStringLiteral("view")));
    view->setObjectName(QStringLiteral("siZobrazeni"));
    view->addAction(m_actStrech);
}

void TrpsScanImage::BuildToolbars()
{
    auto* editing = new QToolBar(MenuCaption(QStringLiteral("editing")).remove(u'&'), m_ui->BarDock);
    editing->setObjectName(QStringLiteral("tbEditace"));
    editing->setToolButtonStyle(Qt::ToolButtonIconOnly);
    editing->addAction(m_actPreview);
    editing->addAction(m_actSave);
    editing->addAction(m_actSelectSource);
    editing->addSeparator();
    editing->addAction(m_actExit);
    m_ui->lyBars->addWidget(editing);

    auto* params = new QToolBar(MenuCaption(QStringLiteral("scanner_params")), m_ui->BarDock);
    params->setObjectName(QStringLiteral("tbScannerParams"));
    m_ui->lyBars->addWidget(params, 1);

    m_cbOrientation = AddParamCombo(params, QStringLiteral("cbOrientation"),
                                    MenuCaption(QStringLiteral("paper_orientation")), 80);
    // The index of an item is cast straight to TPaperOrientation, so the items must stay in the
    // order of the enumeration. The same holds for the colour depths and TColorDepth below.
    for (const char* key : {"portrait", "landscape", "rotate_90", "rotate_180"})
        m_cbOrientation->addItem(Caption(QLatin1String(key)));
    // Set before the signal is connected, so this first choice does not run through
    // SetOrientation.
    m_cbOrientation->setCurrentIndex(m_orientation);
    connect(m_cbOrientation, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetOrientation(static_cast<TPaperOrientation>(index)); });

    m_cbColorDepth =
        AddParamCombo(params, QStringLiteral("cbColorDepth"), MenuCaption(QStringLiteral("color_depth")), 80);
    for (const char* key : {"black_and_white", "grayscale", "color_24bit"})
        m_cbColorDepth->addItem(Caption(QLatin1String(key)));
    m_cbColorDepth->setCurrentIndex(0);
    connect(m_cbColorDepth, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetColorDepth(static_cast<TColorDepth>(index)); });

    m_cbDPI = AddParamCombo(params, QStringLiteral("cbDPI"), QStringLiteral("DPI"), 56);
    // The resolution is read from the item's text, not from its position, so the list can change
    // freely. Text that is not a number, such as that of an empty box, is ignored.
    connect(m_cbDPI, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        bool ok = false;
        const int dpi = text.trimmed().toInt(&ok);
        if (ok)
            SetDPI(dpi);
    });
}

QComboBox* TrpsScanImage::AddParamCombo(QToolBar* bar, const QString& name, const QString& caption, int width)
{
    auto* label = new QLabel(QStringLiteral(" %1: ").arg(caption), bar);
    // Drops the two letters "cb" from the name, so "cbDPI" gets a label called "lblDPI".
    label->setObjectName(QStringLiteral("lbl") + name.mid(2));
    bar->addWidget(label);
    auto* combo = new QComboBox(bar);
    combo->setObjectName(name);
    combo->setEditable(false);
    combo->setProperty("category", MenuCategory(QStringLiteral("scanner_params")));
    // The width is the least; a longer Czech item must still show whole.
    combo->setMinimumWidth(width);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    label->setBuddy(combo);
    bar->addWidget(combo);
    return combo;
}

// Starts with no picture and Save disabled. The caller must have created the csScanPicture
// parameter, even if it is null; without it the error is shown, the form is told to close and the
// scanner is not queried.
void TrpsScanImage::FormThread()
{
    m_pictureHeight = 0;
    m_pictureWidth = 0;
    m_pictureSize = 0;
    UpdateStatusBar();
    m_ui->Image->resize(1, 1);
    m_actSave->setEnabled(false);
    if (!InternalParameters().Exists(QLatin1String(csScanPicture))) {
        ReportMissingParam(QLatin1String(csScanPicture));
        SetCloseForm(true);
        return;
    }
    // Anything but picture bytes names no picture the dialog could fill.
    const kis::VariantType type = InternalParameters().GetValue(QLatin1String(csScanPicture)).Type();
    // DoClose writes the picture only when this flag is set, so a parameter holding another type
    // keeps its value.
    m_hasScanPicture =
        type == kis::VariantType::Bytes || type == kis::VariantType::Null || type == kis::VariantType::Empty;
    ReadScannerInfo();
}

void TrpsScanImage::ReportMissingParam(const QString& name)
{
    const QString text = CentreMessage(QStringLiteral("messages.errors.expected_param_not_found"));
    // A message without a place for the name gets it appended after a space, so the user sees in
    // either case which parameter is missing.
    ShowErrorMessage(text.contains(QLatin1String("%1")) ? text.arg(name) : text + u' ' + name);
}

// Runs when the form starts and again after a source was chosen, as each device has its own
// capabilities. The flags read here enable the combo boxes and also decide which settings
// actPreviewExecute sends.
void TrpsScanImage::ReadScannerInfo()
{
    TacScanner& scanner = *m_scanner;
    QStringList sources;
    // Without a chosen device the default one describes what can be set.
    if (scanner.ListDSIdentities(sources) && !scanner.IsSourceSelected())
        scanner.SelectSourceFromList(-1);
    m_supportsDPI = scanner.GetCapInfo(scDPI);
    m_supportsColorDepth = scanner.GetCapInfo(scBitDepth);
    m_supportsOrientation = scanner.GetCapInfo(scOrientation);
    m_supportsAutoBright = scanner.GetCapInfo(scAutoBright);
    m_cbDPI->setEnabled(m_supportsDPI);
    m_cbColorDepth->setEnabled(m_supportsColorDepth);
    m_cbOrientation->setEnabled(m_supportsOrientation);

    // Clearing the list and adding its first item both change the current text. Without the
    // blocker the first resolution of the list would go through SetDPI and replace m_dpi, which
    // SelectDPIItem is about to select.
    const QSignalBlocker blocker(m_cbDPI);
    m_cbDPI->clear();
    for (const int dpi : TacScanner::DPISupValues)
        m_cbDPI->addItem(QString::number(dpi));
    SelectDPIItem();
    UpdateActions();
}

// When m_dpi is not among the items, findText gives -1 and the box shows no choice, while the
// value itself stays and is still sent to the scanner.
void TrpsScanImage::SelectDPIItem()
{
    SelectItem(m_cbDPI, m_cbDPI->findText(QString::number(m_dpi)));
}

// Moves a combo box to a value the form has already taken. With its signals blocked, the box does
// not call the setter that is just running.
void TrpsScanImage::SelectItem(QComboBox* combo, int index)
{
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(index);
}

// The upper limit is the largest quint16, the type the value is cast to before a scan: 65536 would
// reach the scanner as 0.
void TrpsScanImage::SetDPI(int value)
{
    // A resolution the scanner could not be given at all is not taken.
    if (value == m_dpi || value < 1 || value > 0xFFFF)
        return;
    m_dpi = value;
    SelectDPIItem();
}

// Both the combo box and the stored settings come through here, so a value out of range leaves the
// field and the box as they were.
void TrpsScanImage::SetColorDepth(TColorDepth value)
{
    if (value == m_colorDepth || value < BlackAndWhite || value > Color24bit)
        return;
    m_colorDepth = value;
    SelectItem(m_cbColorDepth, value);
}

void TrpsScanImage::SetOrientation(TPaperOrientation value)
{
    if (value == m_orientation || value < Portrait || value > Rotate180)
        return;
    m_orientation = value;
    SelectItem(m_cbOrientation, value);
}

// When stretched, the scroll area sizes the label to its viewport and the label scales the picture
// to fill it, without keeping the proportions. Otherwise the label goes back to the picture's own
// size and the scroll bars reach the rest.
void TrpsScanImage::SetStretch(bool value)
{
    m_stretch = value;
    m_ui->ScrollBox->setWidgetResizable(value);
    m_ui->Image->setScaledContents(value);
    if (!value)
        m_ui->Image->adjustSize();
    // setChecked does not emit triggered, so actStrechExecute is not entered again.
    m_actStrech->setChecked(value);
}

// Has to be called after each change of the scanner's state, m_dataChanged or m_picture. The state
// of Save matters beyond the button: FormCloseQuery reads it to learn whether a picture is still
// unsaved.
void TrpsScanImage::UpdateActions()
{
    const bool scanning = m_scanner->IsAcquiring();
    m_actPreview->setEnabled(m_scanner->IsTwain() && !scanning);
    m_actSelectSource->setEnabled(m_scanner->IsTwain() && !scanning);
    m_actSave->setEnabled(m_dataChanged && !m_picture.isNull() && !scanning);
}

void TrpsScanImage::UpdateStatusBar()
{
    m_panels[0]->setText(u' ' + Caption(QStringLiteral("height_in_pixels")).arg(m_pictureHeight));
    m_panels[1]->setText(u' ' + Caption(QStringLiteral("with_in_pixels")).arg(m_pictureWidth));
    m_panels[2]->setText(Caption(QStringLiteral("column_size")) + QStringLiteral(": ") +
                         BytesToWords(static_cast<quint32>(m_pictureSize)));
    // Releases the width fixed for the previous text and fixes a new one; a text needing 90 pixels
    // gets 90 + 10 = 100.
    for (int i = 0; i < 3; ++i) {
        m_panels[i]->setMinimumWidth(0);
        m_panels[i]->setFixedWidth(m_panels[i]->sizeHint().width() + iDifAfterText);
    }
}

void TrpsScanImage::ShowPicture()
{
    m_ui->Image->setPixmap(QPixmap::fromImage(m_picture));
    if (!m_stretch)
        m_ui->Image->adjustSize();
}

void TrpsScanImage::actPreviewExecute()
{
    TacScanner& scanner = *m_scanner;
    // Without a source the user is asked for one, and refusing leaves everything as it was.
    if (!scanner.IsSourceSelected() && !scanner.SelectSource())
        return;
    // The settings are sent before every scan, so a change in the combo boxes takes effect with
    // the next one. A setting the device does not report as supported is not sent.
    if (m_supportsOrientation)
        scanner.SetOrientation(QuarterTurns(m_orientation));
    if (m_supportsDPI)
        scanner.SetDPI(static_cast<quint16>(m_dpi));
    if (m_supportsColorDepth)
        scanner.SetBitDepth(static_cast<quint8>(m_colorDepth));
    m_panels[3]->setText(QStringLiteral(" Snímání..."));
    // The actions wait while the device is read; the window stays alive meanwhile.
    m_actPreview->setEnabled(false);
    m_actSelectSource->setEnabled(false);
    m_actSave->setEnabled(false);
    scanner.Acquire();
    m_panels[3]->clear();
    // If the scan delivered a picture, acScannerScannedBitmap has set m_dataChanged and Save
    // becomes enabled here. This must come before the Close below, whose query looks at Save.
    UpdateActions();
    // FormCloseQuery refused a close asked for during the scan and left this flag, so the close is
    // repeated now. The flag is cleared first, so that a close the user then cancels does not come
    // back after the next scan.
    if (m_closeAfterScan) {
        m_closeAfterScan = false;
        Close();
    }
}

// Called by the scanner with a new picture. Invalid data leaves the picture shown so far and its
// figures untouched.
void TrpsScanImage::acScannerScannedBitmap()
{
    if (!m_scanner->IsDataValid())
        return;
    m_picture = m_scanner->DataBitmap();
    m_dataChanged = true;
    // The size shown is that of the PNG bytes the caller will get, not of the bitmap in memory.
    m_pictureSize = m_scanner->PNGImage().size();
    m_pictureHeight = m_picture.height();
    m_pictureWidth = m_picture.width();
    ShowPicture();
    UpdateStatusBar();
}

void TrpsScanImage::actSelectSourceExecute()
{
    m_scanner->SelectSource();
    ReadScannerInfo();
}

// Asks for a name and records it together with the result flag; the picture itself follows in
// DoClose. Cancelling or giving an empty name leaves m_dataChanged set, so Save stays available.
void TrpsScanImage::actSaveExecute()
{
    if (!m_actSave->isEnabled())
        return;
    QString name;
    if (!acInputQuery(u' ' + Caption(QStringLiteral("document_name")),
                      Caption(QStringLiteral("input_document_name")), name))
        return;
    name = name.trimmed();
    // A document needs a name; the box is answered as cancelled otherwise.
    if (name.isEmpty()) {
        const QString text = CentreMessage(QStringLiteral("messages.errors.field_value_is_empty"));
        ShowErrorMessage(text.arg(Caption(QStringLiteral("document_name"))));
        return;
    }
    m_pictureName = name;
    // A missing parameter is reported, yet both values are still put below.
    for (const char* param : {csResultParam, csPictureName})
        if (!InternalParameters().Exists(QLatin1String(param)))
            ReportMissingParam(QLatin1String(param));
    InternalParameters().PutValue(QLatin1String(csResultParam), true);
    InternalParameters().PutValue(QLatin1String(csPictureName), m_pictureName);
    // Disables Save through UpdateActions, so closing no longer asks about this picture.
    m_dataChanged = false;
    UpdateActions();
}

void TrpsScanImage::actStrechExecute()
{
    SetStretch(!m_stretch);
}

// Decides whether the window may close. During a scan the answer is no, because actPreviewExecute
// is still waiting in Acquire and uses the form when that returns.
void TrpsScanImage::FormCloseQuery(bool& canClose)
{
    if (m_scanner->IsAcquiring()) {
        // The window goes once the device has stopped.
        m_closeAfterScan = true;
        m_scanner->Cancel();
        canClose = false;
        return;
    }
    // A disabled Save means there is nothing unsaved, so the window closes without a question.
    if (!m_actSave->isEnabled())
        return;
    switch (acMessageDlg(CentreMessage(QStringLiteral("messages.confirmations.save_picture")), mtConfirmation,
                         {mbYes, mbNo, mbCancel}, 0)) {
    case mrYes:
        actSaveExecute();
        break;
    case mrNo:
        break;
    // Any answer but yes or no keeps the window open.
    default:
        canClose = false;
    }
}

void TrpsScanImage::DoClose(TCloseAction& action)
{
    // The caller's picture takes the dialog's in every case; it is attached only with "RESULT".
    if (m_hasScanPicture) {
        // Without a valid scan the parameter gets an empty array, which replaces whatever the
        // caller had put there.
        const QByteArray png =
            m_scanner->IsDataValid() && !m_picture.isNull() ? m_scanner->PNGImage() : QByteArray();
        InternalParameters().PutValue(QLatin1String(csScanPicture), png);
    }
    TacForm::DoClose(action);
}

void TrpsScanImage::showEvent(QShowEvent* event)
{
    TacForm::showEvent(event);
    m_dataChanged = false;
    UpdateActions();
}

// Each setting is taken on its own, and a missing one leaves the current value. Going through the
// setters keeps their range checks and updates the controls: a stored resolution of 70000 is
// refused by SetDPI.
void TrpsScanImage::LoadFormSettings(const TacCustomSettings& settings)
{
    if (const auto stretch = Stored<bool>(settings, StretchKey))
        SetStretch(*stretch);
    if (const auto dpi = Stored<int>(settings, DPIKey))
        SetDPI(*dpi);
    if (const auto orientation = Stored<int>(settings, OrientationKey))
        SetOrientation(static_cast<TPaperOrientation>(*orientation));
    if (const auto depth = Stored<int>(settings, ColorDepthKey))
        SetColorDepth(static_cast<TColorDepth>(*depth));
}

void TrpsScanImage::SaveFormSettings(TacCustomSettings& settings) const
{
    settings.SetValue(StretchKey, m_stretch);
    settings.SetValue(DPIKey, m_dpi);
    // Orientation and colour depth are stored as numbers, so reordering either enumeration would
    // change the meaning of settings already stored.
    settings.SetValue(OrientationKey, static_cast<int>(m_orientation));
    settings.SetValue(ColorDepthKey, static_cast<int>(m_colorDepth));
}

bool TrpsScanImage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->Image && PanImage(event))
        return true;
    return TacForm::eventFilter(watched, event);
}

// Scrolls the picture by dragging it with the left button. A press starts the drag, each move
// shifts the scroll bars, and a release or leaving the viewport ends it. The result tells
// eventFilter whether the event is used up.
bool TrpsScanImage::PanImage(QEvent* event)
{
    QScrollArea* box = m_ui->ScrollBox;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only the left button alone, without a modifier key, starts a drag.
        if (mouse->button() != Qt::LeftButton || mouse->buttons() != Qt::LeftButton ||
            mouse->modifiers() != Qt::NoModifier)
            return false;
        m_ui->Image->setCursor(Qt::ClosedHandCursor);
        // Kept in screen coordinates, because the label moves under the mouse as it scrolls and
        // positions relative to it would shift along.
        m_dragStart = mouse->globalPosition().toPoint();
        m_dragging = true;
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_dragging || mouse->buttons() != Qt::LeftButton)
            return false;
        const QPoint global = mouse->globalPosition().toPoint();
        // Outside the viewport the drag ends for good; coming back with the button still held does
        // not resume it.
        if (!box->viewport()->rect().contains(box->viewport()->mapFromGlobal(global))) {
            m_dragging = false;
            m_ui->Image->unsetCursor();
            return true;
        }
        const QPoint moved = global - m_dragStart;
        // The bars move against the mouse, so the picture follows it: a drag of 30 pixels to the
        // right takes the horizontal bar from 100 to 70.
        box->horizontalScrollBar()->setValue(box->horizontalScrollBar()->value() - moved.x());
        box->verticalScrollBar()->setValue(box->verticalScrollBar()->value() - moved.y());
        // The next move is measured from here; otherwise the distance already scrolled would be
        // added again.
        m_dragStart = global;
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        m_ui->Image->unsetCursor();
        // The release is not used up, so the label still receives it.
        return false;
    default:
        return false;
    }
}
