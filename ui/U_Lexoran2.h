#pragma once
// The main window: the pattern box, the exclusion box, "Search", the result
// list, "Load new dictionary", the Options menu and the footer link.
//
// The window is the engine's Platform. It answers the search inputs and
// the result list from its own widgets and passes every dialog (messages,
// the question, the chooser, the busy cursor, the error report) to the
// Platform it was given: QtPlatform in the program, a scripted fake in tests.

#include <QMainWindow>
#include <memory>

#include "Platform.h"
#include "Search.h"
#include "UDict.h"
#include "USearchAnagrams.h"

namespace Ui {
class TWordCompleteForm;
}

namespace lexoran {

class ResultModel;

/// The footer link's address.
inline constexpr const char* kProjectUrl = "https://lexoran.example.org/";

class TWordCompleteForm : public QMainWindow, public Platform {
  Q_OBJECT

 public:
  /// `dialogs` must outlive the window. The window becomes the Platform of
  /// `dictionary` and `anagrams`.
  TWordCompleteForm(TDic& dictionary, TSearchAnagrams& anagrams, Platform* dialogs,
                    QWidget* parent = nullptr);
  ~TWordCompleteForm() override;

  /// "Search": the pattern search over the dictionary.
  void SolveBtnClick();
  /// "Load new dictionary": the chooser, then the load and the caption.
  void LoadBtnClick();
  /// The first activation: the default dictionary and the caption.
  void FormActivate();
  /// The footer: the project's page in the default browser; a failure
  /// shows nothing.
  void StaticText1Click();

  void ShowMessage(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  bool ExecuteChooser(const ChooserOptions& options) override;
  std::string ChooserFileName() const override;
  void SetBusy(bool busy) override;
  void ReportError(const std::string& text) override;
  SearchInput ReadSearchInput() override;
  ResultList& Results() override { return list_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void ShowDictionaryName();

  std::unique_ptr<Ui::TWordCompleteForm> ui;
  TDic& dictionary_;
  Platform& dialogs_;
  WordSearch search_;
  ResultModel* results_;
  // What a search appends, shown when its update ends.
  struct ListBoxItems : VectorResultList {
    explicit ListBoxItems(ResultModel* model) : model(model) {}
    void EndUpdate() override;
    ResultModel* model;
  } list_;
  bool activated_ = false;
};

}  // namespace lexoran
