// The prison's ending table: which ending a chosen set of objects gets, read from the authored text.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

struct PrisonGameEnding {
  std::string description;
};

// A chosen set: the object names sorted, a name chosen twice kept twice. Equal sets have equal keys
// whatever order they were written or chosen in, and different sets never share one.
using PrisonEndingKey = std::vector<std::string>;
PrisonEndingKey PrisonEndingKeyOf(std::vector<std::string> names);

// One ending per line, "name+name=description", lines split at line feeds only. Names are taken as
// written (no trimming, letter case counts); the description is kept untouched (a carriage return
// stays in it). A line without exactly one "=", or with a blank description, is logged with its line
// number and skipped, and so is a line repeating an earlier line's set (the earlier one stays); empty
// lines are passed over. `where` names the table in the log.
std::map<PrisonEndingKey, PrisonGameEnding> ReadPrisonEndings(std::string_view text, std::string_view where);
