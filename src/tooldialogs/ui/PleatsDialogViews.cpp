// Qt views of the pleat tools' dialogs.
#include "tooldialogs/ui/PleatsDialogViews.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"
#include "tooldialogs/pleats/FlounceLengthDlg.h"
#include "tooldialogs/pleats/PleatSpreadDlg.h"
#include "tooldialogs/pleats/SpiralFlounceDlg.h"
#include "tooldialogs/ui/DialogViewParts.h"
#include "widgets/LengthEdit.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace dialogviews {
namespace {

// The designed-pleat dialog: the count and the two spreads, the type, effect
// and pleat line groups with the fold-over check, the pleat line length, the
// slant strokes and the joining check; every typed value and choice goes to
// the dialog at once, which has its tool preview the spread.
void BuildPleatSpreadView(QDialog& view, CDialog& dialog) {
    // The cast is unchecked, so this builder may only be registered for a dialog that really is a
    // CPleatSpreadDlg. The handlers below keep a reference to that dialog and not a copy, so it
    // has to outlive the view's controls.
    auto& dlg = static_cast<CPleatSpreadDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_PSPREAD_CAPTION));
    OnEdited(AddEdit<QLineEdit>(form, view, IDC_PSPREAD_COUNT, LoadResQString(IDS_PSPREAD_COUNT)),
             [&dlg] { dlg.OnChangeCount(); });
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_PSPREAD_UPPER, LoadResQString(IDS_PSPREAD_UPPER)),
             [&dlg] { dlg.OnChangeUpper(); });
    OnEdited(AddEdit<CLengthEdit>(form, view, IDC_PSPREAD_LOWER, LoadResQString(IDS_PSPREAD_LOWER)),
             [&dlg] { dlg.OnChangeLower(); });
    auto* groups = new QHBoxLayout;
    layout->addLayout(groups);
    QVBoxLayout* type = AddRadioGroup(groups, view, IDS_PSPREAD_TYPE,
                                      {{IDC_PSPREAD_KNIFE, IDS_PSPREAD_KNIFE}, {IDC_PSPREAD_BOX, IDS_PSPREAD_BOX}},
                                      [&dlg] { dlg.OnType(); });
    // The check goes into the layout that AddRadioGroup returns, which puts it inside the type box
    // under the two radios. It reports through OnLineChoice, the same handler the pleat line
    // radios use, and not through OnType.
    QObject::connect(AddCheck(type, view, IDC_PSPREAD_OTHER_SIDE, IDS_PSPREAD_OTHER_SIDE), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.OnLineChoice(); });
    AddRadioGroup(groups, view, IDS_PSPREAD_EFFECT, {{IDC_PSPREAD_HIDDEN, IDS_PSPREAD_HIDDEN}, {IDC_PSPREAD_OPEN, IDS_PSPREAD_OPEN}},
                  [&dlg] { dlg.OnEffect(); });
    // The dialog writes the pleat line counts on these by type and effect.
    QVBoxLayout* lines = AddGroup(groups, view, IDS_PSPREAD_LINES);
    // The text id 0 stands where a string id would go, because the captions are written later by
    // the dialog. AddKindRadios hands back the buttons without a handler, so each click is
    // connected here.
    for (QRadioButton* radio : AddKindRadios(lines, view, {{IDC_PSPREAD_FEWER_LINES, 0}, {IDC_PSPREAD_MORE_LINES, 0}}))
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg] { dlg.OnLineChoice(); });
    auto* lengths = new QFormLayout;
    layout->addLayout(lengths);
    OnEdited(AddEdit<CLengthEdit>(lengths, view, IDC_PSPREAD_LINE_LENGTH, LoadResQString(IDS_PSPREAD_LINE_LENGTH)),
             [&dlg] { dlg.OnChangeLineLength(); });
    auto* slants = new QVBoxLayout;
    layout->addLayout(slants);
    QObject::connect(AddCheck(slants, view, IDC_PSPREAD_USE_SLANT, IDS_PSPREAD_USE_SLANT), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.OnUseSlant(); });
    auto* slantForm = new QFormLayout;
    slants->addLayout(slantForm);
    // The three slant fields share OnChangeSlant, which gets no argument. The dialog is told that
    // some slant value changed, not which one.
    OnEdited(AddEdit<QLineEdit>(slantForm, view, IDC_PSPREAD_SLANT_COUNT, LoadResQString(IDS_PSPREAD_SLANT_COUNT)),
             [&dlg] { dlg.OnChangeSlant(); });
    OnEdited(AddEdit<CLengthEdit>(slantForm, view, IDC_PSPREAD_SLANT_START, LoadResQString(IDS_PSPREAD_SLANT_START)),
             [&dlg] { dlg.OnChangeSlant(); });
    OnEdited(AddEdit<CLengthEdit>(slantForm, view, IDC_PSPREAD_SLANT_SPACING, LoadResQString(IDS_PSPREAD_SLANT_SPACING)),
             [&dlg] { dlg.OnChangeSlant(); });
    AddCheck(layout, view, IDC_PSPREAD_JOIN, IDS_PSPREAD_JOIN);
    AddButtons(layout, view, dlg);
}

// Rows of an edit, two arrow buttons (the up arrow reporting -1, the down
// arrow +1, as one control) and a slider, for dialogs that keep their
// sliders' ranges and positions themselves: after every handler the sliders
// take them again.
class CSliderRows {
public:
    // The link between the rows and a dialog. min, max and pos take a slider's control id and give
    // its range and position; slider and released take the slider's id and the handle's position;
    // spin takes the id of the arrow pair, not of the slider, and a step of -1 or +1.
    struct CHooks {
        std::function<int(int)> min, max, pos;
        std::function<void(int, int)> slider, released, spin;
    };
    // The hooks and the slider list sit behind shared pointers because a CSliderRows is a local of
    // the builder and is gone when the builder returns. The handlers connected to the controls
    // hold copies of these pointers and none of them captures this.
    CSliderRows(QDialog& view, CHooks hooks)
        : m_view(view), m_hooks(std::make_shared<CHooks>(std::move(hooks))),
          m_sliders(std::make_shared<std::vector<QSlider*>>()) {}

    // The returned closure shares the list and doesn't copy its contents, so it also reaches
    // sliders added after it was made. The width row's edit in the round flounce dialog, for
    // example, is wired while the list is still empty, yet typing there updates all five sliders
    // of that dialog.
    std::function<void()> Sync() const {
        return [hooks = m_hooks, sliders = m_sliders] {
            for (QSlider* slider : *sliders) {
                // Without the blocker, setting a value while the user holds the handle would emit
                // sliderMoved again and run the handler from inside its own update. It is made
                // anew for each slider and ends with that turn of the loop.
                const QSignalBlocker quiet(slider);
                const int id = ControlId(slider);
                // The range has to be set before the value, since Qt clamps a value to the range
                // in force. If a slider runs to 100 and the dialog now answers maximum 200 and
                // position 150, setting the value first would leave it at 100.
                slider->setMinimum(hooks->min(id));
                slider->setMaximum(hooks->max(id));
                slider->setValue(hooks->pos(id));
            }
        };
    }
    // A handler followed by the sliders' update.
    std::function<void()> Then(std::function<void()> handler) const {
        // The handler runs before the sync so that the sliders read what the dialog has just
        // worked out, including ranges that the handler changed.
        return [handler = std::move(handler), sync = Sync()] {
            handler();
            sync();
        };
    }
    void AddSlider(QBoxLayout* row, int id) {
        auto* slider = new QSlider(Qt::Horizontal, &m_view);
        // Sync recovers the control id from this object name through ControlId and asks the hooks
        // with it, so a slider put in the list without its name would be asked about under a wrong
        // id.
        slider->setObjectName(Name(id));
        slider->setMinimumWidth(160);
        row->addWidget(slider, 1);
        m_sliders->push_back(slider);
        // A drag reports every move and, apart, the handle let go: the dialog
        // grows a range only when the handle is let go at its end.
        auto moved = Then([hooks = m_hooks, slider, id] { hooks->slider(id, slider->sliderPosition()); });
        // The closure takes no argument and reads sliderPosition itself, which lets the same
        // closure serve this signal and actionTriggered below.
        QObject::connect(slider, &QSlider::sliderMoved, &m_view, moved);
        QObject::connect(slider, &QSlider::sliderReleased, &m_view,
                         Then([hooks = m_hooks, slider, id] { hooks->released(id, slider->sliderPosition()); }));
        // Arrow keys and clicks in the groove arrive here. Qt emits this signal when
        // sliderPosition has moved but before value follows, which is why the position is read.
        // The sync then sets the slider to the dialog's answer, and that is what Qt commits.
        // SliderMove is left out because a drag already reports through sliderMoved and would
        // otherwise be handled twice.
        QObject::connect(slider, &QSlider::actionTriggered, &m_view, [moved](int action) {
            if (action != QAbstractSlider::SliderMove) moved();
        });
    }
    // Builds one labelled row. The caller creates the edit, so a row can hold a plain QLineEdit
    // for a count or a CLengthEdit for a length; naming, wiring and placing it happen here.
    void AddRow(QFormLayout* form, QLineEdit* edit, int editId, int spinId, int sliderId, UINT label,
                std::function<void()> changed) {
        auto* row = new QHBoxLayout;
        edit->setObjectName(Name(editId));
        row->addWidget(edit);
        // Typing goes through Then as well, so a typed number moves the row's own slider and any
        // other slider whose range depends on it.
        OnEdited(edit, Then(std::move(changed)));
        auto* spin = new QWidget(&m_view);
        // The id goes on the plain widget around the arrows, and both buttons report with it. The
        // dialog sees one spin control, as its spin handler expects.
        spin->setObjectName(Name(spinId));
        auto* arrows = new QVBoxLayout(spin);
        arrows->setContentsMargins(0, 0, 0, 0);
        arrows->setSpacing(0);
        for (auto [arrow, delta] : {std::pair{Qt::UpArrow, -1}, std::pair{Qt::DownArrow, 1}}) {
            auto* button = new QToolButton(spin);
            button->setArrowType(arrow);
            // While a button is held down Qt repeats its clicked signal, so each repeat sends one
            // more step and updates the sliders again.
            button->setAutoRepeat(true);
            arrows->addWidget(button);
            // The init-capture copies delta because a structured binding can't be captured by its
            // plain name before C++20.
            QObject::connect(button, &QToolButton::clicked, &m_view,
                             Then([hooks = m_hooks, spinId, delta = delta] { hooks->spin(spinId, delta); }));
        }
        row->addWidget(spin);
        AddSlider(row, sliderId);
        form->addRow(LoadResQString(label), row);
    }

private:
    QDialog& m_view;
    std::shared_ptr<CHooks> m_hooks;
    std::shared_ptr<std::vector<QSlider*>> m_sliders;
};

template <class D>
CSliderRows::CHooks SliderHooks(D& dlg, int countSlider) {
    // The count slider starts at 1, so dragging can't bring a count down to nothing; other sliders
    // start at 0. A dialog without a count slider passes 0 as countSlider. D only needs SliderMax,
    // SliderPos, OnSlider, OnSliderReleased and OnSpin, which lets the two flounce dialogs share
    // this without a common base.
    return {[countSlider](int id) { return id == countSlider ? 1 : 0; }, [&dlg](int id) { return dlg.SliderMax(id); },
            [&dlg](int id) { return dlg.SliderPos(id); }, [&dlg](int id, int pos) { dlg.OnSlider(id, pos); },
            [&dlg](int id, int pos) { dlg.OnSliderReleased(id, pos); },
            [&dlg](int id, int delta) { dlg.OnSpin(id, delta); }};
}

// The round flounce dialog: the width, the length group with the inner and
// outer lengths, the spiral group with the inner diameter and the start
// angle's slider, the piece check.
void BuildFlounceLengthView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CFlounceLengthDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_FLEN_CAPTION));
    CSliderRows rows(view, SliderHooks(dlg, 0));
    rows.AddRow(form, new CLengthEdit(&view), IDC_FLEN_WIDTH, IDC_FLEN_WIDTH_SPIN, IDC_FLEN_WIDTH_SLIDER, IDS_FLEN_WIDTH,
                [&dlg] { dlg.OnChangeWidth(); });
    QVBoxLayout* lengths = AddRadioGroup(layout, view, IDS_FLEN_LENGTH,
                                         {{IDC_FLEN_INNER_MODE, IDS_FLEN_INNER_MODE}, {IDC_FLEN_OUTER_MODE, IDS_FLEN_OUTER_MODE}},
                                         [&dlg] { dlg.OnLengthMode(); });
    auto* lengthForm = new QFormLayout;
    lengths->addLayout(lengthForm);
    rows.AddRow(lengthForm, new CLengthEdit(&view), IDC_FLEN_INNER, IDC_FLEN_INNER_SPIN, IDC_FLEN_INNER_SLIDER,
                IDS_FLEN_INNER_MODE, [&dlg] { dlg.OnChangeInner(); });
    rows.AddRow(lengthForm, new CLengthEdit(&view), IDC_FLEN_OUTER, IDC_FLEN_OUTER_SPIN, IDC_FLEN_OUTER_SLIDER,
                IDS_FLEN_OUTER_MODE, [&dlg] { dlg.OnChangeOuter(); });
    // The spiral choice is wrapped in Then because choosing a form can change what the dialog
    // answers for ranges and positions, and the sliders must ask again.
    QVBoxLayout* spirals = AddRadioGroup(layout, view, IDS_FLEN_SPIRAL,
                                         {{IDC_FLEN_SPIRAL1, IDS_FLEN_SPIRAL1}, {IDC_FLEN_SPIRAL2, IDS_FLEN_SPIRAL2}},
                                         rows.Then([&dlg] { dlg.OnSpiral(); }));
    auto* spiralForm = new QFormLayout;
    spirals->addLayout(spiralForm);
    rows.AddRow(spiralForm, new CLengthEdit(&view), IDC_FLEN_DIAMETER, IDC_FLEN_DIAMETER_SPIN,
                IDC_FLEN_DIAMETER_SLIDER, IDS_FLEN_DIAMETER, [&dlg] { dlg.OnChangeDiameter(); });
    auto* angleRow = new QHBoxLayout;
    // The start angle has neither an edit nor arrows, so it takes a bare slider and not a whole
    // row. It still joins the shared list and is updated with the others.
    rows.AddSlider(angleRow, IDC_FLEN_START_ANGLE);
    spiralForm->addRow(LoadResQString(IDS_FLEN_START_ANGLE), angleRow);
    QObject::connect(AddCheck(layout, view, IDC_FLEN_MAKE_PIECE, IDS_FLEN_MAKE_PIECE), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.OnMakePiece(); });
    AddButtons(layout, view, dlg);
    // The dialog sets its ranges while it opens, after the view is built.
    QTimer::singleShot(0, &view, rows.Sync());
}

// The flounce dialog: the spiral forms, the count and the two amounts, the
// tightness slider and the two checks.
void BuildSpiralFlounceView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CSpiralFlounceDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_FLEN_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    // Naming the count slider here gives it the minimum of 1; the two amounts and the tightness
    // start at 0.
    CSliderRows rows(view, SliderHooks(dlg, IDC_SFL_COUNT_SLIDER));
    AddRadioGroup(layout, view, IDS_FLEN_SPIRAL,
                  {{IDC_SFL_SPIRAL1, IDS_FLEN_SPIRAL1}, {IDC_SFL_SPIRAL2, IDS_FLEN_SPIRAL2}, {IDC_SFL_SPIRAL3, IDS_SFL_SPIRAL3}},
                  rows.Then([&dlg] { dlg.OnSpiral(); }));
    auto* form = new QFormLayout;
    layout->addLayout(form);
    rows.AddRow(form, new QLineEdit(&view), IDC_SFL_COUNT, IDC_SFL_COUNT_SPIN, IDC_SFL_COUNT_SLIDER, IDS_SFL_COUNT,
                [&dlg] { dlg.OnChangeCount(); });
    rows.AddRow(form, new CLengthEdit(&view), IDC_SFL_UPPER, IDC_SFL_UPPER_SPIN, IDC_SFL_UPPER_SLIDER, IDS_SFL_UPPER,
                [&dlg] { dlg.OnChangeUpper(); });
    rows.AddRow(form, new CLengthEdit(&view), IDC_SFL_LOWER, IDC_SFL_LOWER_SPIN, IDC_SFL_LOWER_SLIDER, IDS_SFL_LOWER,
                [&dlg] { dlg.OnChangeLower(); });
    auto* tightRow = new QHBoxLayout;
    rows.AddSlider(tightRow, IDC_SFL_TIGHTNESS);
    form->addRow(LoadResQString(IDS_SFL_TIGHTNESS), tightRow);
    QObject::connect(AddCheck(layout, view, IDC_SFL_SMOOTH, IDS_SFL_SMOOTH), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.OnSmooth(); });
    AddCheck(layout, view, IDC_SFL_MAKE_PIECE, IDS_FLEN_MAKE_PIECE);
    AddButtons(layout, view, dlg);
    // The sync waits for the event loop, by which time the dialog has set its ranges. The closure
    // owns the shared hooks and list, so it doesn't matter that rows is gone by then, and with the
    // view as context the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, &view, rows.Sync());
}

}  // namespace
}  // namespace dialogviews

void RegisterPleatsDialogViews() {
    using namespace dialogviews;
    // Each id is paired with the builder that casts to that dialog's class. Since the casts are
    // unchecked, a swapped pair would compile and then treat one dialog as another.
    CQtDialogRunner::RegisterView(IDD_PLEAT_SPREAD, BuildPleatSpreadView);
    CQtDialogRunner::RegisterView(IDD_FLOUNCE_LENGTH, BuildFlounceLengthView);
    CQtDialogRunner::RegisterView(IDD_SPIRAL_FLOUNCE, BuildSpiralFlounceView);
}
