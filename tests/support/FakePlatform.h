#pragma once
// A scripted stand-in for the window and its dialogs: the search's inputs,
// queued answers for the question and the chooser, and a log of every call.

#include <deque>
#include <string>
#include <vector>

#include "Platform.h"
#include "SearchView.h"

namespace lexoran::testing {

class FakePlatform : public Platform, public SearchView {
 public:
  /// The chooser's next showing: confirmed with `name`, or cancelled
  /// (`name` then only replaces the kept name when `typed` is set).
  struct ChooserAnswer {
    bool confirm;
    std::string name;
  };

  void ShowMessage(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  bool ExecuteChooser(const ChooserOptions& options) override;
  std::string ChooserFileName() const override { return chooserName; }
  void SetBusy(bool busy) override;
  void ReportError(const std::string& text) override;
  void ShowMeanings(const std::string& word, const std::string& text) override;
  SearchRequest ReadRequest() override { return request; }
  ResultList& Results() override { return list; }

  /// Queues answers; an unscripted question is answered No and an
  /// unscripted chooser is cancelled.
  std::deque<bool> confirmAnswers;
  std::deque<ChooserAnswer> chooserAnswers;

  /// The list the search fills; at each end of an update its items are
  /// copied to `results`.
  struct RecordingList : VectorResultList {
    explicit RecordingList(FakePlatform& owner) : owner(owner) {}
    void EndUpdate() override;
    FakePlatform& owner;
  } list{*this};

  SearchRequest request;
  std::string chooserName;
  std::vector<std::string> results;
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::vector<std::string> errors;
  /// Each meanings box as "WORD: TEXT".
  std::vector<std::string> meanings;
  std::vector<ChooserOptions> choosers;
  int busyDepth = 0;
  int busyCalls = 0;
  /// Every call in order, as "message: ...", "confirm: ...", "chooser: DIR",
  /// "busy: on/off", "error: ...", "meanings: WORD", "results: N" (an
  /// update ended).
  std::vector<std::string> log;
};

}  // namespace lexoran::testing
