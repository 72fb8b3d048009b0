/*
 * Draws one row of the inspector's list for a slot or a run of slots: the number, the meaning, the
 * constant name and a coloured writer pill, beside either a value box or, for a run, a small
 * ScanView. refresh reads the block into m_values, rewrites the box only on a change or on the
 * first call, and sets a fading glow that paintEvent draws. For program-written slots the box
 * writes into the block on Enter; for other slots it is read-only, and typing shows the refusal as
 * a tooltip. Focusing the box or clicking the row emits chosen with the slot's first number.
 */
#include "simulations/kit/inspector/slot_row.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QValidator>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/frame/theme.h"
#include "core/l10n/app_localizations.h"
#include "core/shared_memory/shared_memory.h"
#include "simulations/kit/inspector/scan_view.h"

namespace corvane {
namespace {

constexpr int sideMargin = 8;
constexpr int numberWidth = 48;
constexpr int valueWidth = 78;
constexpr int runRowHeight = 64;
constexpr int pillPadding = 6;
// The glow level is rounded up to a multiple of 1/fadeSteps, so a fade passes through at most ten
// levels before reaching zero.
constexpr double fadeSteps = 10;

// A program-written slot is blue, like the program's own controls; the simulation's are green.
struct PillColours {
    QColor fill;
    QColor text;
};

// Every writer that is not program-written, including screen buttons, gets the green pair.
PillColours pillColours(slots::Writer writer) {
    switch (writer) {
    case slots::Writer::program:
    case slots::Writer::programAndPanel:
        return {QColor(0xDC, 0xE8, 0xFF), QColor(0x00, 0x4A, 0x9F)};
    case slots::Writer::screenButton:
    case slots::Writer::simulation:
        break;
    }
    return {QColor(0xDF, 0xF2, 0xE3), QColor(0x1B, 0x60, 0x30)};
}

// Any whole number a slot can hold; QIntValidator would refuse a lone minus sign while typing
// a negative number only at the end, which is what we want too.
class SlotValueValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        const QString text = input.trimmed();
        // An empty text or a lone sign is Intermediate, so a number can still be typed. Anything
        // toLongLong cannot parse is Invalid, and so is a whole number outside the int32 range,
        // such as 2147483648.
        if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("+")) return Intermediate;
        bool ok = false;
        const qlonglong value = text.toLongLong(&ok);
        if (!ok) return Invalid;
        return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()
                   ? Acceptable
                   : Invalid;
    }
};

// Keys that would change a line edit's text.
bool editsText(const QKeyEvent& key) {
    if (key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Cut)) return true;
    if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete) return true;
    const QString text = key.text();
    // Only the first character is checked for printability; Enter, Escape and the arrow keys give
    // no printable text, so they pass.
    return !text.isEmpty() && text.at(0).isPrint();
}

}  // namespace

SlotRow::SlotRow(const slots::Slot& slot, std::string_view language, SharedMemory& memory, QWidget* parent)
    : QWidget(parent), m_slot(slot), m_language(language), m_memory(memory) {
    setObjectName(QStringLiteral("slot-row-%1").arg(slot.number));
    setFixedHeight(isRun() ? runRowHeight : rowHeight);
    // Starts with one zero per slot of the run, and at least one cell, so refresh has one cell to
    // compare per slot; m_known makes the first refresh show the values even when the block reads
    // zero.
    m_values.assign(static_cast<std::size_t>(std::max(slot.count, 1)), 0);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, sideMargin, 0);
    layout->addStretch();
    if (isRun()) {
        m_scan = new ScanView(memory, slot.number, slot.count, this);
        m_scan->setObjectName(QStringLiteral("slot-scan-%1").arg(slot.number));
        m_scan->setFixedSize(runRowHeight - 6, runRowHeight - 6);
        // Clicks pass through the picture to the row, so mousePressEvent still chooses it.
        m_scan->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(m_scan);
    } else {
        m_edit = new QLineEdit(this);
        m_edit->setObjectName(QStringLiteral("slot-value-%1").arg(slot.number));
        m_edit->setFixedWidth(valueWidth);
        m_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_edit->setValidator(new SlotValueValidator(m_edit));
        // The row filters the box's events: it chooses itself on focus, drops unsent text when
        // focus leaves, and refuses or undoes typing.
        m_edit->installEventFilter(this);
        if (isWritable()) {
            m_edit->setToolTip(AppLocalizations::current().slotWriteHint);
            connect(m_edit, &QLineEdit::returnPressed, this, &SlotRow::commit);
        } else {
            // A display, not a box: no frame, the panel's own grey, and a reason on hover.
            m_edit->setReadOnly(true);
            m_edit->setFrame(false);
            // ClickFocus keeps Tab from stopping on a read-only box, while a click still focuses
            // it and so chooses the row.
            m_edit->setFocusPolicy(Qt::ClickFocus);
            QPalette look = m_edit->palette();
            look.setColor(QPalette::Base, Theme::surfaceContainer());
            m_edit->setPalette(look);
            m_edit->setToolTip(refusal());
        }
        layout->addWidget(m_edit);
    }

    // The whole story on hover: what it means, the constant, its values and who writes it.
    const auto html = [](std::string_view text) { return QString::fromUtf8(text).toHtmlEscaped(); };
    QString writers = html(slots::writerText(slot.writer).in(language));
    if (!slot.alsoWrittenBy.in(language).empty())
        writers += QStringLiteral("; ") + html(slot.alsoWrittenBy.in(language));
    setToolTip(QStringLiteral("<p>%1</p><p><b>%2</b><br>%3<br><i>%4</i></p>")
                   .arg(html(slot.meaning.in(language)), html(slot.name), html(slot.values.in(language)), writers));
}

bool SlotRow::isWritable() const {
    return m_slot.writer == slots::Writer::program || m_slot.writer == slots::Writer::programAndPanel;
}

QString SlotRow::refusal() const {
    const AppLocalizations& texts = AppLocalizations::current();
    switch (m_slot.writer) {
    case slots::Writer::program:
    case slots::Writer::programAndPanel:
        return {};
    case slots::Writer::screenButton:
        return texts.slotScreenButtonRefused;
    case slots::Writer::simulation:
        break;
    }
    return texts.slotSensorRefused;
}

bool SlotRow::refresh(Micros now) {
    bool changed = false;
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        // The slots of a run sit at consecutive numbers from m_slot.number; a 5-slot run at 40
        // reads slots 40 to 44.
        const std::int32_t value = m_memory.read(m_slot.number + static_cast<int>(i));
        if (value != m_values[i]) {
            m_values[i] = value;
            changed = true;
        }
    }
    const bool first = !m_known;
    m_known = true;
    // The first refresh fills the box without starting the glow.
    if (changed && !first) m_changedAt = now;
    if (changed || first) showValue();

    // The glow fades in a few steps rather than every frame: each step is a repaint, and the
    // eye does not tell ten steps in a second from sixty.
    double highlight = 0.0;
    if (m_changedAt && now - *m_changedAt < fadeTime) {
        const double since = static_cast<double>((now - *m_changedAt).count());
        const double left = 1.0 - since / static_cast<double>(fadeTime.count());
        // A change a quarter of fadeTime ago leaves left at 0.75, which ceil raises to 0.8; the
        // level reaches 0 only once fadeTime has passed.
        highlight = std::ceil(left * fadeSteps) / fadeSteps;
    }
    // Only a new level repaints, so a fade costs at most ten repaints.
    if (highlight != m_highlight) {
        m_highlight = highlight;
        update();
    }
    // The result reports changed values, not the glow; the inspector uses it to mark a run's scan
    // as stale.
    return changed;
}

void SlotRow::showValue() {
    if (m_scan) return;
    // What the learner is typing stays until they press Enter or leave the box.
    if (m_edit->hasFocus() && m_edit->isModified()) return;
    m_edit->setText(QString::number(m_values.front()));
    // Clearing the modified flag marks the text as the block's, so the focus check above lets the
    // next value replace it.
    m_edit->setModified(false);
}

void SlotRow::commit() {
    bool ok = false;
    const qlonglong value = m_edit->text().trimmed().toLongLong(&ok);
    if (!ok) return;
    m_memory.write(m_slot.number, value);
    m_edit->setModified(false);
    // Selecting everything lets the next typed number replace the one just sent.
    m_edit->selectAll();
}

void SlotRow::setChosen(bool chosen) {
    // Repaints only when the state changes, because choose sets this on every row each time.
    if (m_chosen == chosen) return;
    m_chosen = chosen;
    update();
}

bool SlotRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_edit) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Focus chooses the row, read-only boxes included, since they take focus on a click.
        Q_EMIT chosen(m_slot.number);
        break;
    case QEvent::FocusOut:
        // Leaving the box without Enter drops what was typed.
        m_edit->setModified(false);
        showValue();
        break;
    case QEvent::KeyPress: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // A read-only box swallows keys that would change its text and shows the refusal below the
        // box; selection and copy keys still pass.
        if (m_edit->isReadOnly() && editsText(key)) {
            QToolTip::showText(m_edit->mapToGlobal(QPoint(0, m_edit->height())), refusal(), m_edit);
            return true;
        }
        // Escape with unsent text restores the block's value and is consumed; without such text,
        // Escape goes on as usual.
        if (!m_edit->isReadOnly() && key.key() == Qt::Key_Escape && m_edit->isModified()) {
            m_edit->setModified(false);
            showValue();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void SlotRow::mousePressEvent(QMouseEvent* event) {
    // Covers clicks anywhere on the row outside the box.
    Q_EMIT chosen(m_slot.number);
    QWidget::mousePressEvent(event);
}

QString SlotRow::nameText() const { return QString::fromUtf8(m_slot.meaning.in(m_language)); }

QString SlotRow::writerText() const {
    const AppLocalizations& texts = AppLocalizations::current();
    switch (m_slot.writer) {
    case slots::Writer::program:
        return texts.slotWriterProgram;
    case slots::Writer::programAndPanel:
        return texts.slotWriterProgramAndPanel;
    case slots::Writer::screenButton:
        return texts.slotWriterScreenButton;
    case slots::Writer::simulation:
        break;
    }
    return texts.slotWriterSimulation;
}

void SlotRow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect box = rect();
    // The order matters: the chosen background, then the translucent glow over it, then the marker
    // bar, so the glow does not tint the bar.
    if (m_chosen) painter.fillRect(box, Theme::surfaceContainer());
    if (m_highlight > 0) {
        QColor glow(0xFF, 0xE0, 0x82);
        // The alpha peaks at 0.85 and falls with the glow level.
        glow.setAlphaF(static_cast<float>(0.85 * m_highlight));
        painter.fillRect(box, glow);
    }
    if (m_chosen) painter.fillRect(QRect(0, 0, 3, height()), Theme::primary());
    painter.setPen(QPen(Theme::outline().lighter(170), 1));
    painter.drawLine(box.bottomLeft(), box.bottomRight());

    // The number, then two lines: the name, and the constant with the writer beside it. A new
    // value repaints only the value box's area, where none of them lie.
    const int right = width() - sideMargin - (m_scan ? m_scan->width() : valueWidth) - sideMargin;
    // When only the value box's area is repainted, the texts are skipped; right is where that area
    // begins.
    if (event->rect().left() >= right) return;
    const QFont base = font();
    QFont small = base;
    small.setPointSizeF(base.pointSizeF() * 0.85);
    const int middle = height() / 2;

    painter.setPen(Theme::onSurface());
    QFont number = base;
    number.setBold(true);
    painter.setFont(number);
    // A run shows its span, such as 40–44 for five slots from 40.
    const QString numberText = isRun()
                                   ? QStringLiteral("%1–%2").arg(m_slot.number).arg(m_slot.number + m_slot.count - 1)
                                   : QString::number(m_slot.number);
    painter.drawText(QRect(sideMargin + 2, 0, numberWidth - 4, height()), Qt::AlignLeft | Qt::AlignVCenter, numberText);

    const int left = sideMargin + numberWidth;
    const int textWidth = std::max(0, right - left);
    painter.setFont(base);
    const QFontMetrics baseMetrics(base);
    painter.drawText(QRect(left, middle - baseMetrics.height() - 1, textWidth, baseMetrics.height()),
                     Qt::AlignLeft | Qt::AlignBottom, baseMetrics.elidedText(nameText(), Qt::ElideRight, textWidth));

    painter.setFont(small);
    const QFontMetrics smallMetrics(small);
    const QString writer = writerText();
    const int pillWidth = smallMetrics.horizontalAdvance(writer) + 2 * pillPadding;
    // The pill sits just below the middle and ends where the text area ends; the constant name
    // fills what is left of the line to its left.
    const QRect pill(right - pillWidth, middle + 2, pillWidth, smallMetrics.height() + 2);
    const PillColours colours = pillColours(m_slot.writer);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.fill);
    painter.drawRoundedRect(pill, pill.height() / 2.0, pill.height() / 2.0);
    painter.setPen(colours.text);
    painter.drawText(pill, Qt::AlignCenter, writer);

    painter.setPen(Theme::outline());
    // std::max keeps the width at zero when the pill is wider than the space.
    const int constantWidth = std::max(0, pill.left() - left - 6);
    painter.drawText(QRect(left, pill.top(), constantWidth, pill.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     smallMetrics.elidedText(QString::fromUtf8(m_slot.name), Qt::ElideRight, constantWidth));
}

}  // namespace corvane
