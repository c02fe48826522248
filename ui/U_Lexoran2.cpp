#include "U_Lexoran2.h"

#include <QAbstractItemView>
#include <QDesktopServices>
#include <QEvent>
#include <QHelpEvent>
#include <QKeySequence>
#include <QMetaObject>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QUrl>
#include <QValidator>

#include "ClueDialog.h"
#include "ClueReader.h"
#include "DictionarySettings.h"
#include "FileSystem.h"
#include "ResultListActions.h"
#include "ResultModel.h"
#include "ui_U_Lexoran2.h"
#include "UserManual.h"

namespace lexoran {
namespace {

// The area under the menu bar of a 700 x 475 window with a sizeable frame
// (4 px each side), a 19 px caption and a 20 px menu bar: the frame is the
// window manager's, so only the client area is ours to size.
constexpr int kClientWidth = 692;
constexpr int kClientHeight = 428;
constexpr int kItemHeight = 16;

class LowerCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = input.toLower();
    return Acceptable;
  }
};

// Rows of the list's fixed height. The tooltip holds a word's first
// senses, and the word itself when the list's width cuts it with "...".
class ResultDelegate : public QStyledItemDelegate {
 public:
  ResultDelegate(MeaningSource& meanings, QObject* parent)
      : QStyledItemDelegate(parent), meanings_(meanings) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
  }
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (event->type() != QEvent::ToolTip || !index.isValid())
      return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data().toString();
    QStringList lines;
    // The row is as wide as its text; the list's width is what cuts it.
    if (QStyledItemDelegate::sizeHint(option, index).width() > view->viewport()->width())
      lines << text;
    if (const std::string item = text.toLatin1().toStdString(); IsWordItem(item)) {
      const std::string senses = meanings_.Summary(item);
      if (!senses.empty()) lines << QString::fromUtf8(senses);
    }
    if (lines.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(event->globalPos(), lines.join(u'\n'), view, option.rect);
    return true;
  }

 private:
  MeaningSource& meanings_;
};

// Text boxes hand the engine UTF-8: a character outside ASCII becomes bytes
// of 0x80 or more, which the pattern check refuses (Latin-1 would turn an
// unmappable character into '?', a wildcard).
std::string EngineText(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace

TWordCompleteForm::TWordCompleteForm(TDic& dictionary, TSearchAnagrams& anagrams,
                                     Platform& dialogs, QWidget* parent)
    : QMainWindow(parent),
      ui(std::make_unique<Ui::TWordCompleteForm>()),
      dictionary_(dictionary),
      dialogs_(dialogs),
      replaying_(dialogs),
      search_(dictionary, replaying_, *this, &anagrams),
      results_(new ResultModel(this)),
      list_(*this) {
  ui->setupUi(this);
  dictionary_.SetPlatform(dialogs_);
  anagrams.SetPlatform(replaying_);

  ui->Edit1->setValidator(new LowerCaseValidator(ui->Edit1));
  ui->ListBox1->setModel(results_);
  ui->ListBox1->setItemDelegate(new ResultDelegate(meanings_, ui->ListBox1));
  new ResultListActions(ui->ListBox1, results_, ui->CountLbl);
  // The label's height follows its wrapped text; its width stays.
  ui->Label1->ensurePolished();
  ui->Label1->resize(ui->Label1->width(), ui->Label1->heightForWidth(ui->Label1->width()));
  resize(kClientWidth, kClientHeight + ui->MainMenu1->sizeHint().height());
  ui->Edit1->setFocus();

  connect(ui->SolveBtn, &QPushButton::clicked, this, &TWordCompleteForm::SolveBtnClick);
  connect(ui->LoadBtn, &QPushButton::clicked, this, &TWordCompleteForm::LoadBtnClick);
  connect(ui->StaticText1, &ClickLabel::clicked, this, &TWordCompleteForm::StaticText1Click);
  connect(ui->ListBox1, &QListView::doubleClicked, this, &TWordCompleteForm::ShowMeaningsOf);
  connect(ui->ReadClue, &QAction::triggered, this, &TWordCompleteForm::ReadClueClick);
  // A shortcut, not activated(): some styles activate an item on a single
  // click, which would open the box at every click.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* enter = new QShortcut(QKeySequence(key), ui->ListBox1, nullptr, nullptr,
                                Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this,
            [this] { ShowMeaningsOf(ui->ListBox1->currentIndex()); });
  }
  // No IncludeMenuItemClick: the Options items are checkable
  // actions, which flip their own check mark when clicked (a handler that
  // flipped it too would undo the click); the next search reads the marks.
  // The two level items are views of the list shown, so it follows them
  // at once.
  for (QAction* item : {ui->CommonFirst, ui->HideRare})
    connect(item, &QAction::toggled, this, &TWordCompleteForm::LevelItemToggled);
}

TWordCompleteForm::~TWordCompleteForm() = default;

void TWordCompleteForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Only the first activation loads: returning from a dialog or from
  // another program activates the window again and must not.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activated_) {
    activated_ = true;
    // Queued, so that the chooser and the message boxes that loading may
    // show run after the activation has been delivered, not inside it.
    QMetaObject::invokeMethod(this, &TWordCompleteForm::FormActivate, Qt::QueuedConnection);
  }
}

void TWordCompleteForm::FormActivate() {
  RunEvent(dialogs_, [this] {
    dictionary_.LoadDefault();
    ShowDictionaryName();
  });
}

void TWordCompleteForm::SolveBtnClick() {
  RunEvent(dialogs_, [this] { search_.DoSearch(); });
}

void TWordCompleteForm::LevelItemToggled() {
  if (!shown_) return;
  RunEvent(dialogs_, [this] {
    struct Off {
      Replaying& r;
      ~Off() { r.on = false; }
    } off{replaying_};
    replaying_.on = true;
    search_.DoSearch();
  });
}

void TWordCompleteForm::LoadBtnClick() {
  RunEvent(dialogs_, [this] {
    if (!dialogs_.ExecuteChooser(DictionaryChooser(FolderOf(dictionary_.FileName)))) return;
    dictionary_.Load(dialogs_.ChooserFileName());
    ShowDictionaryName();
  });
}

void TWordCompleteForm::StaticText1Click() {
  QDesktopServices::openUrl(UserManualUrl(dictionary_.AppDir()));
}

void TWordCompleteForm::ReadClueClick() {
  if (!clueDialog_) {
    auto read = [this](const std::string& clue) {
      // An event that fails has reported why, and reads as no answers.
      Result<ClueReading> reading = ClueReading{};
      RunEvent(dialogs_, [&] {
        ClueOptions options;
        options.Filter.UseAbbrevs = ui->Useabbrevs->isChecked();
        options.Filter.UseForeign = ui->Useforeign->isChecked();
        options.Filter.UseCaps = ui->Usecaps->isChecked();
        reading = ReadClue({dictionary_, search_.LevelSource(), search_.PhraseSource(),
                            meanings_.Database()},
                           options, clue);
      });
      return reading;
    };
    clueDialog_ = new ClueDialog(read, meanings_, this);
  }
  clueDialog_->Present();
}

void TWordCompleteForm::ShowDictionaryName() {
  setWindowTitle(QStringLiteral("Lexoran - Current Dictionary:") +
                 QString::fromUtf8(dictionary_.FileName));
}

void TWordCompleteForm::ShowMeaningsOf(const QModelIndex& index) {
  if (!index.isValid()) return;
  const std::string word = index.data().toString().toLatin1().toStdString();
  if (!IsWordItem(word)) return;
  meanings_.ShowBox(dialogs_, word);
}

SearchRequest TWordCompleteForm::ReadRequest() {
  if (replaying_.on && shown_) {
    // The search shown, as the level items now ask.
    SearchRequest request = *shown_;
    request.Input.CommonFirst = ui->CommonFirst->isChecked();
    request.Input.HideRare = ui->HideRare->isChecked();
    return request;
  }
  SearchRequest request;
  SearchInput& input = request.Input;
  input.Pattern = EngineText(ui->Edit1->text());
  input.Exclude = EngineText(ui->ExcludeEdt->text());
  input.UseAbbrevs = ui->Useabbrevs->isChecked();
  input.UseForeign = ui->Useforeign->isChecked();
  input.UseCaps = ui->Usecaps->isChecked();
  input.CommonFirst = ui->CommonFirst->isChecked();
  input.HideRare = ui->HideRare->isChecked();
  SearchOptions& options = request.Options;
  options.UseClasses = ui->UseClasses->isChecked();
  options.SuggestNear = ui->SuggestNear->isChecked();
  options.ClassesSwitch = "Options > " + ui->UseClasses->text().toStdString();
  options.UsePhrases = ui->UsePhrases->isChecked();
  shown_ = request;
  replaying_.answer.reset();
  return request;
}

void TWordCompleteForm::ListBoxItems::Clear() {
  words.Clear();
  form.ShowResults(words);
}

void TWordCompleteForm::ListBoxItems::EndUpdate() {
  // The whole list goes to the view in one model reset.
  form.ShowResults(words);
}

void TWordCompleteForm::ShowResults(ResultWords& items) {
  results_->SetItems(items);
  // A new list opens at its first item with nothing selected, wherever the
  // last one was scrolled to.
  ui->ListBox1->setCurrentIndex({});
  ui->ListBox1->clearSelection();
  ui->ListBox1->scrollToTop();
}

}  // namespace lexoran
