// A Qt dialog drawn from a form held as data.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "forms/controls.h"
#include "forms/prompter.h"
#include "gui/qt_prompter.h"

namespace veltor {

// Where a control of a dialog sits, in client pixels; parent is a group box or nullptr.
struct DialogPlace {
    const char* name;
    const char* parent;
    int x, y, w, h;
};

// A modal dialog that renders a dialog model: one widget per control, named like it. Typing and
// clicks go to the model's handlers and the widgets are rendered again; "Применить значения"
// (BitBtn1) closes with OK only when the model's BitBtn1Click accepts. Messages of the handlers are
// modal to the dialog unless a prompter is given.
template <class Form>
class ModelDialog : public QDialog {
public:
    ModelDialog(Form& form, Prompter* prompter, std::span<const DialogPlace> places, QWidget* parent)
        : QDialog(parent), form_(form), own_prompter_(this), prompter_(prompter ? prompter : &own_prompter_) {
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        setModal(true);
        QFont tahoma(QStringLiteral("Tahoma"));
        tahoma.setPointSizeF(font().pointSizeF());
        setFont(tahoma);
        // The controls sit on a sheet of the drawn size; a screen too small for it scrolls the sheet.
        sheet_ = new QWidget;
        sheet_->setObjectName(QStringLiteral("Sheet"));
        sheet_->setFixedSize(Form::kClientWidth, Form::kClientHeight);
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(sheet_);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(scroll);
        setMaximumSize(Form::kClientWidth, Form::kClientHeight);
        setMinimumSize(std::min(Form::kClientWidth, 240), std::min(Form::kClientHeight, 160));
        Build(places);
        AddCancel();
        resize(Form::kClientWidth, Form::kClientHeight);
        move(form_.Left, form_.Top);
    }

    // Fits the dialog into a screen of the given size (its sheet then scrolls).
    void FitInto(QSize screen) { resize(QSize(Form::kClientWidth, Form::kClientHeight).boundedTo(screen)); }

    Form& Model() { return form_; }

    void Render() {
        rendering_ = true;
        setWindowTitle(QString::fromStdString(form_.Caption));
        form_.ForEachControl([&](std::string_view name, auto& control) {
            using T = std::decay_t<decltype(control)>;
            QWidget* w = widgets_.at(std::string(name));
            if constexpr (std::is_same_v<T, Edit>) {
                auto* edit = static_cast<QLineEdit*>(w);
                const QString text = QString::fromStdString(control.text);
                if (edit->text() != text) edit->setText(text);
                edit->setEnabled(control.enabled);
                edit->setReadOnly(control.read_only);
                QPalette pal = edit->palette();
                pal.setColor(QPalette::Base, control.invalid() ? QColor(255, 0, 0) : palette().color(QPalette::Base));
                edit->setPalette(pal);
            } else if constexpr (std::is_same_v<T, RadioButton>) {
                auto* radio = static_cast<QRadioButton*>(w);
                radio->setText(QString::fromStdString(control.caption));
                radio->setChecked(control.checked);
                radio->setEnabled(control.enabled);
            } else if constexpr (std::is_same_v<T, Label>) {
                auto* label = static_cast<QLabel*>(w);
                const QString text = QString::fromStdString(control.text);
                if (label_markup_) {
                    label->setTextFormat(Qt::RichText);
                    label->setText(label_markup_(text));
                } else {
                    label->setText(text);
                }
            } else if constexpr (std::is_same_v<T, GroupBox>) {
                static_cast<QGroupBox*>(w)->setTitle(QString::fromStdString(control.caption));
            } else if constexpr (std::is_same_v<T, Button>) {
                static_cast<QPushButton*>(w)->setText(QString::fromStdString(control.caption));
                w->setEnabled(control.enabled);
            }
            w->setVisible(control.visible);
        });
        rendering_ = false;
    }

protected:
    // Labels drawn as rich text through this, when set.
    void SetLabelMarkup(std::function<QString(const QString&)> markup) { label_markup_ = std::move(markup); }

    QWidget* Widget(std::string_view name) const {
        const auto it = widgets_.find(name);
        return it == widgets_.end() ? nullptr : it->second;
    }

private:
    // "Отмена" beside "Применить значения": the same as Escape and the close button, the calculation
    // then ends with a notice.
    void AddCancel() {
        QWidget* apply = Widget("BitBtn1");
        if (!apply) return;
        auto* cancel = new QPushButton(QStringLiteral("Отмена"), sheet_);
        cancel->setObjectName(QStringLiteral("Cancel"));
        cancel->setAutoDefault(false);
        const QRect at = apply->geometry();
        cancel->setGeometry(at.x() - 100, at.y(), 90, at.height());
        QObject::connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    }

    void Build(std::span<const DialogPlace> places) {
        const auto place_of = [&](std::string_view name) -> const DialogPlace* {
            for (const DialogPlace& p : places)
                if (name == p.name) return &p;
            return nullptr;
        };
        // Group boxes first, so that their controls can be placed inside them.
        form_.ForEachControl([&](std::string_view name, auto& control) {
            if constexpr (std::is_same_v<std::decay_t<decltype(control)>, GroupBox>)
                widgets_[std::string(name)] = new QGroupBox(sheet_);
        });
        form_.ForEachControl([&](std::string_view name, auto& control) {
            using T = std::decay_t<decltype(control)>;
            const std::string key(name);
            const DialogPlace* place = place_of(name);
            QWidget* parent = sheet_;
            if (place && place->parent) parent = widgets_.at(place->parent);
            QWidget* w = nullptr;
            if constexpr (std::is_same_v<T, Edit>) {
                auto* edit = new QLineEdit(parent);
                QObject::connect(edit, &QLineEdit::textEdited, this, [this, key](const QString& text) {
                    if (rendering_) return;
                    TypeText(form_, *prompter_, key, text.toStdString());
                    Render();
                });
                w = edit;
            } else if constexpr (std::is_same_v<T, RadioButton>) {
                auto* radio = new QRadioButton(parent);
                radio->setAutoExclusive(false);   // the model keeps the groups
                QObject::connect(radio, &QAbstractButton::clicked, this, [this, key](bool) {
                    if (rendering_) return;
                    Click(form_, *prompter_, key);
                    Render();
                });
                w = radio;
            } else if constexpr (std::is_same_v<T, Label>) {
                w = new QLabel(parent);
            } else if constexpr (std::is_same_v<T, Button>) {
                auto* button = new QPushButton(parent);
                button->setAutoDefault(false);
                if (key == "BitBtn1") {
                    button->setDefault(true);
                    QObject::connect(button, &QAbstractButton::clicked, this, [this](bool) {
                        if (rendering_) return;
                        const bool ok = BitBtn1Click(form_, *prompter_);
                        Render();
                        if (ok) accept();
                    });
                } else {
                    QObject::connect(button, &QAbstractButton::clicked, this, [this, key](bool) {
                        if (rendering_) return;
                        Click(form_, *prompter_, key);
                        Render();
                    });
                }
                w = button;
            } else {
                w = widgets_.at(key);
            }
            w->setObjectName(QString::fromStdString(key));
            widgets_[key] = w;
            if (place) w->setGeometry(place->x, place->y, place->w, place->h);
        });
    }

    Form& form_;
    QWidget* sheet_ = nullptr;
    QtPrompter own_prompter_;
    Prompter* prompter_;
    std::map<std::string, QWidget*, std::less<>> widgets_;
    std::function<QString(const QString&)> label_markup_;
    bool rendering_ = false;
};

}  // namespace veltor
