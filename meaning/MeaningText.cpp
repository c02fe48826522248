#include "MeaningText.h"

namespace lexoran {
namespace {

void AppendSynonyms(std::string& text, const Sense& sense) {
  for (std::size_t i = 0; i < sense.Synonyms.size(); ++i) {
    if (i > 0) text += ", ";
    text += sense.Synonyms[i];
  }
}

std::string Cut(std::string line, std::size_t width) {
  if (line.size() <= width || width < 4) return line;
  std::size_t end = width - 3;
  // At a space where there is one not too far back, so no word is halved.
  const std::size_t space = line.rfind(' ', end);
  if (space != std::string::npos && space > end / 2) end = space;
  line.resize(end);
  while (!line.empty() && (line.back() == ' ' || line.back() == ';' || line.back() == ','))
    line.pop_back();
  return line + "...";
}

}  // namespace

std::string NoMeaningText(std::string_view word) {
  return "No meaning found for '" + std::string(word) + "'.";
}

std::string MeaningsText(const Meanings& meanings) {
  if (meanings.Empty()) return NoMeaningText(meanings.Word) + '\n';
  std::string text;
  const std::string* lemma = nullptr;
  for (const SenseGroup& group : meanings.Groups) {
    if (!lemma || *lemma != group.Lemma) {
      if (lemma) text += '\n';
      lemma = &group.Lemma;
      if (!group.OfBaseForm) text += meanings.Word;
      else text += meanings.Word + ": see " + group.Lemma;
      text += '\n';
    }
    text += PartName(group.Part);
    text += '\n';
    for (std::size_t i = 0; i < group.Senses.size(); ++i) {
      text += "  " + std::to_string(i + 1) + ". ";
      AppendSynonyms(text, group.Senses[i]);
      text += ": ";
      text += group.Senses[i].Gloss;
      text += '\n';
    }
  }
  return text;
}

std::string_view Definition(std::string_view gloss) {
  std::size_t end = gloss.find('"');
  if (end == std::string_view::npos) end = gloss.size();
  std::string_view definition = gloss.substr(0, end);
  while (!definition.empty() &&
         (definition.back() == ' ' || definition.back() == ';' || definition.back() == ','))
    definition.remove_suffix(1);
  // A gloss that is all example keeps its example.
  return definition.empty() ? gloss : definition;
}

std::string SenseSummary(const Meanings& meanings, std::size_t lines, std::size_t width) {
  std::string text;
  std::size_t shown = 0;
  for (const SenseGroup& group : meanings.Groups) {
    for (const Sense& sense : group.Senses) {
      if (shown == lines) return text;
      if (shown++ > 0) text += '\n';
      std::string line(PartName(group.Part));
      line += ": ";
      line += Definition(sense.Gloss);
      text += Cut(std::move(line), width);
    }
  }
  return text;
}

std::string FirstDefinition(const Meanings& meanings) {
  if (meanings.Empty()) return {};
  return std::string(Definition(meanings.Groups.front().Senses.front().Gloss));
}

}  // namespace lexoran
