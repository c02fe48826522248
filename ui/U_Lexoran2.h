#pragma once
// The main window: the pattern box, the exclusion box, "Search", the result
// list, "Load new dictionary", the Options menu and the footer link.
//
// The window is the search's view: it answers the inputs and takes the
// result list with its own widgets. Every dialog (messages, the question,
// the chooser, the busy cursor, the error report, the meanings box) is the
// Platform it was given: QtPlatform in the program, a scripted fake in tests.

#include <QMainWindow>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "MeaningSource.h"
#include "Platform.h"
#include "ResultWords.h"
#include "SearchView.h"

#include "Search.h"
#include "UDict.h"
#include "USearchAnagrams.h"

class QModelIndex;

namespace Ui {
class TWordCompleteForm;
}

namespace lexoran {

class ClueDialog;
class ResultModel;

class TWordCompleteForm : public QMainWindow, public SearchView {
  Q_OBJECT

 public:
  /// `dialogs` must outlive the window; it becomes the Platform of
  /// `dictionary` and `anagrams`.
  TWordCompleteForm(TDic& dictionary, TSearchAnagrams& anagrams, Platform& dialogs,
                    QWidget* parent = nullptr);
  ~TWordCompleteForm() override;

  /// "Search": the pattern search over the dictionary.
  void SolveBtnClick();
  /// "Load new dictionary": the chooser, then the load and the caption.
  void LoadBtnClick();
  /// The first activation: the default dictionary and the caption.
  void FormActivate();
  /// The footer: the user manual in the default browser; a failure shows
  /// nothing.
  void StaticText1Click();

  /// Options > "Read a clue…": the clue reader, kept open beside the
  /// window; its answers follow the category check marks.
  void ReadClueClick();
  /// The clue reader once it has been opened; null before.
  ClueDialog* ClueReaderDialog() const { return clueDialog_; }

  /// Double-click or Enter on a word: the box with its meanings.
  void ShowMeaningsOf(const QModelIndex& index);
  /// "Commonest words first" or "Hide rare words" checked or unchecked:
  /// the list shown is made again from the search that made it, as the
  /// items now ask; a question that search asked gets the same answer.
  void LevelItemToggled();

  SearchRequest ReadRequest() override;
  ResultList& Results() override { return list_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void ShowDictionaryName();

  // The dialogs, passed on to the window's own, except while a search is
  // made again: then its question gets the answer it got the first time
  // (or is asked, when it was not asked then), and a message it shows was
  // shown already.
  class Replaying : public Platform {
   public:
    explicit Replaying(Platform& to) : to_(to) {}
    void ShowMessage(const std::string& text) override {
      if (!on) to_.ShowMessage(text);
    }
    bool Confirm(const std::string& text) override {
      if (!on || !answer) answer = to_.Confirm(text);
      return *answer;
    }
    bool ExecuteChooser(const ChooserOptions& options) override {
      return to_.ExecuteChooser(options);
    }
    std::string ChooserFileName() const override { return to_.ChooserFileName(); }
    void SetBusy(bool busy) override { to_.SetBusy(busy); }
    void ReportError(const std::string& text) override { to_.ReportError(text); }
    void ShowMeanings(const std::string& word, const std::string& text) override {
      to_.ShowMeanings(word, text);
    }
    bool on = false;
    std::optional<bool> answer;  // of the search shown

   private:
    Platform& to_;
  };

  std::unique_ptr<Ui::TWordCompleteForm> ui;
  TDic& dictionary_;
  Platform& dialogs_;
  Replaying replaying_;
  // What the search that made the list shown read; none before the first.
  std::optional<SearchRequest> shown_;
  MeaningSource meanings_;
  WordSearch search_;
  ResultModel* results_;
  // What a search appends, shown when its update ends. Clearing it also
  // empties the list on screen, so no old words stand behind a box the
  // search opens.
  struct ListBoxItems : ResultList {
    explicit ListBoxItems(TWordCompleteForm& form) : form(form) {}
    void Clear() override;
    void Add(std::string_view item) override { words.Add(item); }
    std::size_t Count() const override { return words.Size(); }
    void EndUpdate() override;
    TWordCompleteForm& form;
    ResultWords words;
  } list_;
  void ShowResults(ResultWords& items);
  bool activated_ = false;
  ClueDialog* clueDialog_ = nullptr;
};

}  // namespace lexoran
