/*
 * Cuts blocks of input into records and fields, has a NumberRewriter rewrite the selected fields
 * and copies what lies between them. Run picks the RunIn of the field mode; its loop either takes
 * a batch of whole lines as a column or finds one record and passes it through Rewrite, which
 * leads to RewriteNumber for each number. Records and CSV fields are pointers into input_, good
 * until RunIn moves the unread bytes to the front. RunIn sets recordMark_ before a record is
 * rewritten and advances line_ after it, so Refuse can cut the output back to the record's start
 * and name its first line.
 */
#include "filter.h"

#include "byte_search.h"
#include "compiler.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace regroup {
namespace {

// The length of the well-formed UTF-8 sequence at `p`, or 0.
std::size_t SequenceLength(const unsigned char* p, const unsigned char* last) noexcept {
  const unsigned char lead = *p;
  std::size_t length = 0;
  // The range of the second byte, narrowed for four leads: E0 and F0 would otherwise admit
  // overlong forms, ED the surrogates, and F4 code points past U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Length is at least 2 here, so this test also makes the read of p[1] below stay inside the
  // text.
  if (static_cast<std::size_t>(last - p) < length) return 0;
  if (p[1] < low || p[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  return length;
}

const char* FindDelimiterOrLineEnd(const char* p, const char* last, char delimiter) noexcept {
  return FindEither(p, last, delimiter, '\n');
}

}  // namespace

std::string Shown(std::string_view text) {
  constexpr std::size_t kMostCodePoints = 80;
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* last = p + text.size();
  for (std::size_t codePoints = 0; p < last; ++codePoints) {
    // Tested only while text is left, so one of exactly 80 units gets no dots. A byte shown as
    // \xHH counts as one unit, like a whole UTF-8 sequence.
    if (codePoints == kMostCodePoints) {
      shown += "...";
      break;
    }
    if (*p >= 0x20 && *p < 0x7F) {
      // A backslash of the text is doubled, so that a literal \x41 in the input is not taken for
      // an escaped byte.
      if (*p == '\'' || *p == '\\') shown += '\\';
      shown += static_cast<char>(*p++);
      continue;
    }
    // A byte below 0x80 that comes this far is a control or DEL; length 0 sends it to the escape
    // below.
    const std::size_t length = *p >= 0x80 ? SequenceLength(p, last) : 0;
    // C1 controls (U+0080 to U+009F) are shown as bytes too.
    if (length > 0 && !(p[0] == 0xC2 && p[1] < 0xA0)) {
      shown.append(reinterpret_cast<const char*>(p), length);
      p += length;
      continue;
    }
    // One byte is escaped and decoding resumes at the next: C2 85 gives \xC2, then 85, which
    // cannot lead a sequence, gives \x85.
    shown += "\\x";
    shown += kHex[*p >> 4];
    shown += kHex[*p & 0xF];
    ++p;
  }
  return shown;
}

// The three arguments are kept by reference and must outlive the filter. What the rewriter may
// read and write is asked here once, so a change to the layout's mode or delimiter afterwards
// would leave the flags stale.
Filter::Filter(const Layout& layout, const NumberRewriter& rewriter, Reporter& reporter)
    : layout_(layout), rewriter_(rewriter), reporter_(reporter) {
  // A line that is one integer text is its own first field in every mode
  // but CSV, when no such text holds a blank (or the delimiter) or a CR.
  if (layout.mode != FieldMode::Csv && layout.fields.Contains(1) && rewriter.RewritesIntegersAsIntegers() &&
      !rewriter.MayRead('\n') && !rewriter.MayRead('\r')) {
    readsColumns_ = layout.mode == FieldMode::Delimited ? !rewriter.MayRead(layout.delimiter)
                                                        : !rewriter.MayRead(' ') && !rewriter.MayRead('\t');
  }
  if (layout.mode == FieldMode::Csv) {
    mayNeedQuotes_ = rewriter.MayWrite(layout.delimiter) || rewriter.MayWrite('"') || rewriter.MayWrite('\r') ||
                     rewriter.MayWrite('\n');
    onlyDelimiterQuotes_ = !rewriter.MayWrite('"') && !rewriter.MayWrite('\r') && !rewriter.MayWrite('\n');
  }
}

RunEnd Filter::Run(Source& source, std::string_view name, OutputBuffer& out) {
  // The counters start afresh with each input, so header lines are skipped in each one and
  // messages count lines from its start.
  name_.assign(name);
  line_ = 1;
  records_ = 0;
  // The field mode decided once a run, not once a record.
  switch (layout_.mode) {
    case FieldMode::Blank: return RunIn<FieldMode::Blank>(source, out);
    case FieldMode::Delimited: return RunIn<FieldMode::Delimited>(source, out);
    case FieldMode::Csv: return RunIn<FieldMode::Csv>(source, out);
    case FieldMode::WholeLine: return RunIn<FieldMode::WholeLine>(source, out);
  }
  return RunEnd::Done;
}

// The unread input is [begin, end) in the buffer. Each round consumes lines or a record from its
// front, or, when no whole record is there, reads more behind it.
template <FieldMode kMode>
RunEnd Filter::RunIn(Source& source, OutputBuffer& out) {
  // At most kMostRecordBytes are kept when a read starts, so there is room for a full kReadBytes.
  // The size asked for is thus never 0, whose result would pass for the end of the input.
  constexpr std::size_t kCapacity = kMostRecordBytes + kReadBytes;
  if (!input_) input_.reset(new char[kCapacity]);
  char* const buffer = input_.get();
  const char* begin = buffer;
  char* end = buffer;
  bool atEnd = false;
  RunEnd ending = RunEnd::Done;
  // Records left to the record loop before lines are read as a column
  // again: more after each try that reads none, so that a text of other
  // lines costs few tries.
  std::size_t columnWait = 0;
  std::size_t columnBackoff = 1;
  while (true) {
    if (readsColumns_ && columnWait == 0 && records_ >= layout_.headerLines) {
      // Cut at the last line end in the buffer, so that RewriteLines is given whole lines only;
      // the unfinished one waits for the next read.
      const void* lineEnd = begin == end ? nullptr : memrchr(begin, '\n', static_cast<std::size_t>(end - begin));
      if (lineEnd != nullptr) {
        const NumberRewriter::Lines lines =
            rewriter_.RewriteLines(begin, static_cast<const char*>(lineEnd), out.Reserve(rewriter_.LinesRoom()));
        out.Commit(lines.end);
        begin = lines.next;
        records_ += lines.count;
        line_ += lines.count;
        if (!out.EndRecord()) return RunEnd::WriteError;
        // A full batch suggests more of the same, so the column is tried again at once. A shorter
        // one falls through to the record loop, which deals with the line the column stopped at or
        // reads more.
        if (lines.count == rewriter_.LinesAtOnce()) continue;
        if (lines.count == 0) {
          // The waits run 1, 2, 4 and so on up to 1024 rounds. A batch that reads some lines but
          // not a full one sets the next wait back to 1.
          columnWait = columnBackoff;
          columnBackoff = std::min<std::size_t>(2 * columnBackoff, 1024);
        } else {
          columnBackoff = 1;
        }
      }
    } else if (columnWait > 0) {
      --columnWait;
    }
    Record record{};
    bool found = FindRecord<kMode>(begin, end, atEnd, record);
    // Treated as not found, an overlong record reaches the length check below: the bytes kept
    // include it whole, so they exceed the limit too.
    if (found && static_cast<std::size_t>(record.next - record.begin) > kMostRecordBytes) found = false;
    if (found) {
      // Where the output goes back to if a field of this record stops the run, fields already
      // rewritten included.
      recordMark_ = out.Size();
      if (records_ < layout_.headerLines) [[unlikely]] {
        out.Append(record.begin, static_cast<std::size_t>(record.next - record.begin));
      } else if (!Rewrite<kMode>(record, out)) {
        return RunEnd::Invalid;
      }
      // Counted after the rewriting, so that messages about a CSV record of several lines give its
      // first line.
      ++records_;
      line_ += record.lines;
      begin = record.next;
      if (!out.EndRecord()) return RunEnd::WriteError;
      continue;
    }
    if (atEnd && begin == end) break;
    // No whole record is left: what there is of the next moves to the
    // front and more is read behind it.
    const auto kept = static_cast<std::size_t>(end - begin);
    // Also met by a record whose end has not been seen: once more than kMostRecordBytes are held
    // without one, reading on could not make it acceptable.
    if (kept > kMostRecordBytes) {
      reporter_.Report(name_ + ":" + std::to_string(line_) + ": a line longer than " +
                       std::to_string(kMostRecordBytes) + " bytes; nothing of it or after it is written");
      return RunEnd::LineTooLong;
    }
    if (atEnd) break;
    std::memmove(buffer, begin, kept);
    begin = buffer;
    end = buffer + kept;
    // The mark follows the moved bytes before the read, so it is right even when the read brings
    // nothing.
    readable_ = end;
    const long got = source.Read(end, std::min(kReadBytes, kCapacity - kept));
    if (got < 0) {
      reporter_.Report(name_ + ": " + std::strerror(errno));
      // After a failed read the loop goes on as at the end of the input: the kept tail is
      // rewritten as a last record, and then ReadError is returned.
      ending = RunEnd::ReadError;
      atEnd = true;
    } else if (got == 0) {
      atEnd = true;
    } else {
      end += got;
      readable_ = end;
    }
  }
  return ending;
}

template <FieldMode kMode>
REGROUP_ALWAYS_INLINE bool Filter::FindRecord(const char* first, const char* last, bool atEnd, Record& record) {
  // An input that ends in a line end therefore has no empty record after it.
  if (first == last) return false;
  if constexpr (kMode == FieldMode::Csv) return SplitCsvRecord(first, last, atEnd, record);
  const void* found = std::memchr(first, '\n', static_cast<std::size_t>(last - first));
  const char* lineEnd = last;
  if (found != nullptr) {
    lineEnd = static_cast<const char*>(found);
    record.next = lineEnd + 1;
  } else if (atEnd) {
    record.next = last;
  } else {
    return false;
  }
  record.begin = first;
  // The CR is left out of the body but not of the record: "12\r\n" has its bodyEnd at 2 and next
  // at 4, and Rewrite copies the two bytes between.
  record.bodyEnd = lineEnd > first && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
  record.lines = 1;
  return true;
}

// False means that the bytes so far do not settle where the record ends. The next call splits it
// again from its first byte, so the fields of the failed try are dropped at the start. On true,
// csvFields_ holds every field in order, quotes included in a quoted one, for Rewrite to read
// before the next split.
bool Filter::SplitCsvRecord(const char* first, const char* last, bool atEnd, Record& record) {
  csvFields_.clear();
  std::size_t lines = 1;
  const char delimiter = layout_.delimiter;
  const char* p = first;
  while (true) {
    CsvField field{p, p, false, false, false};
    if (p < last && *p == '"') {
      field.quoted = true;
      const char* q = p + 1;
      while (true) {
        const void* quote = std::memchr(q, '"', static_cast<std::size_t>(last - q));
        if (quote == nullptr) {
          // Not closed: the record runs on into input not read yet, or,
          // at the end of the input, to its end.
          if (!atEnd) return false;
          field.malformed = true;
          q = last;
          break;
        }
        q = static_cast<const char*>(quote);
        if (q + 1 == last && !atEnd) return false;  // a doubled quote or the closing one: the next byte says
        if (q + 1 < last && q[1] == '"') {
          field.doubledQuotes = true;
          q += 2;
          continue;
        }
        break;
      }
      // Line ends inside the quotes: few, and looked for by memchr.
      for (const char* n = p + 1; n < q; ++n) {
        n = static_cast<const char*>(std::memchr(n, '\n', static_cast<std::size_t>(q - n)));
        if (n == nullptr) break;
        // Counted for record.lines, which keeps the line numbers of later messages right.
        ++lines;
      }
      p = q < last ? q + 1 : last;
      const char* stop = FindDelimiterOrLineEnd(p, last, delimiter);
      // A CR LF straight after the closing quote is the line end and no stray text. Anything else
      // before the delimiter or LF makes the field malformed.
      const bool crlf = stop < last && *stop == '\n' && stop == p + 1 && *p == '\r';
      if (stop != p && !crlf) field.malformed = true;
      field.end = crlf ? p : stop;
      p = stop;
    } else {
      p = FindDelimiterOrLineEnd(p, last, delimiter);
      field.end = p;
    }
    // The field may run on, or a delimiter or line end may follow, in input not read yet.
    if (p == last && !atEnd) return false;
    if (p < last && *p == delimiter) {
      csvFields_.push_back(field);
      // A delimiter at the very end of the input leaves p at last, and the next round adds an
      // empty field: "1," has two.
      ++p;
      continue;
    }
    // The line end, or the end of the input.
    const char* bodyEnd = p;
    if (bodyEnd > first && bodyEnd[-1] == '\r' && (p < last || atEnd)) --bodyEnd;
    // An unquoted last field was ended at the LF and so took in the CR before it; here it loses
    // it.
    if (field.end > bodyEnd) field.end = bodyEnd;
    // Only a delimiter that is itself a CR can put bodyEnd before the start of an empty last
    // field; without this its length would be negative.
    if (field.end < field.begin) field.end = field.begin;
    csvFields_.push_back(field);
    record.begin = first;
    record.bodyEnd = bodyEnd;
    record.next = p < last ? p + 1 : last;
    record.lines = lines;
    return true;
  }
}

template <FieldMode kMode>
REGROUP_ALWAYS_INLINE bool Filter::Rewrite(const Record& record, OutputBuffer& out) {
  // The first input byte not yet written. Reaching a selected field writes the gap before it, and
  // the last Append writes the rest. With field 2 selected, "7,1234\r\n" writes "7,", then the
  // rewritten number, then the line end.
  const char* copied = record.begin;
  const FieldSet& fields = layout_.fields;
  const auto rewrite = [&](const char* first, const char* last, std::size_t field, Quoting quoting) {
    out.Append(copied, static_cast<std::size_t>(first - copied));
    copied = last;
    return RewriteField(first, last, field, quoting, out);
  };
  if constexpr (kMode == FieldMode::WholeLine) {
    if (!rewrite(record.begin, record.bodyEnd, 1, Quoting::None)) return false;
  } else if constexpr (kMode == FieldMode::Blank) {
    const char* p = record.begin;
    // Stops after the last selected field; the remainder of the record needs no splitting and goes
    // out in one copy.
    for (std::size_t field = 1; field <= fields.Last(); ++field) {
      while (p < record.bodyEnd && IsBlank(*p)) ++p;
      if (p == record.bodyEnd) break;
      const char* start = p;
      p = FindBlank(p, record.bodyEnd);
      // A blank-separated field has no blanks to keep around its number.
      if (fields.Contains(field)) {
        out.Append(copied, static_cast<std::size_t>(start - copied));
        // Holds for a refused field as well, since Refuse writes its original bytes itself.
        copied = p;
        if (RewriteNumber(start, p, start, p, readable_, field, out.Size(), out) == FieldEnd::Stop) return false;
      }
    }
  } else if constexpr (kMode == FieldMode::Delimited) {
    const char* p = record.begin;
    for (std::size_t field = 1; field <= fields.Last(); ++field) {
      const void* found = std::memchr(p, layout_.delimiter, static_cast<std::size_t>(record.bodyEnd - p));
      const char* stop = found == nullptr ? record.bodyEnd : static_cast<const char*>(found);
      if (fields.Contains(field) && !rewrite(p, stop, field, Quoting::None)) return false;
      // No delimiter was found, so this was the last field. One that ends the body leads instead
      // to a round with an empty field.
      if (stop == record.bodyEnd) break;
      p = stop + 1;
    }
  } else {
    std::size_t field = 0;
    for (const CsvField& csvField : csvFields_) {
      // The count goes up for skipped fields too, as it is the column number.
      if (!fields.Contains(++field)) continue;
      if (csvField.malformed) {
        out.Append(copied, static_cast<std::size_t>(csvField.begin - copied));
        copied = csvField.end;
        if (!Refuse(csvField.begin, csvField.end, field, "a quoted field with no closing quote, or text after it", out))
          return false;
        continue;
      }
      const Quoting quoting = !csvField.quoted         ? Quoting::AsNeeded
                              : csvField.doubledQuotes ? Quoting::QuotedWithDoubles
                                                       : Quoting::Quoted;
      if (!rewrite(csvField.begin, csvField.end, field, quoting)) return false;
    }
  }
  out.Append(copied, static_cast<std::size_t>(record.next - copied));
  return true;
}

REGROUP_ALWAYS_INLINE bool Filter::RewriteField(const char* first, const char* last, std::size_t field, Quoting quoting,
                                                OutputBuffer& out) {
  // Where the field starts in the output: a refusal cuts back to it, and Requote quotes from it
  // on.
  const std::size_t mark = out.Size();
  // The field's text: inside its quotes, with doubled quotes made single.
  const char* text = first;
  const char* textEnd = last;
  const char* readable = readable_;
  // Malformed fields were refused in Rewrite, so both quotes are there to cut off. They are not
  // written here: Requote puts quotes back where the new text calls for them.
  if (quoting == Quoting::Quoted || quoting == Quoting::QuotedWithDoubles) {
    ++text;
    --textEnd;
    if (quoting == Quoting::QuotedWithDoubles) {
      unquoted_.clear();
      for (const char* p = text; p < textEnd; ++p) {
        unquoted_ += *p;
        // Each quote met here is the first of a pair, so the second is skipped: 1""2 becomes 1"2.
        if (*p == '"') ++p;
      }
      text = unquoted_.data();
      textEnd = text + unquoted_.size();
      // The text now lies in unquoted_, not in input_, so the reading limit must be the end of
      // that string.
      readable = textEnd;
    }
  }
  const char* number = text;
  const char* numberEnd = textEnd;
  while (number < numberEnd && IsBlank(*number)) ++number;
  while (numberEnd > number && IsBlank(numberEnd[-1])) --numberEnd;
  // A field with no text is no number to rewrite: it passes as it is.
  if (number == numberEnd) {
    out.Append(first, static_cast<std::size_t>(last - first));
    return true;
  }
  if (number != text) out.Append(text, static_cast<std::size_t>(number - text));
  const FieldEnd end = RewriteNumber(first, last, number, numberEnd, readable, field, mark, out);
  // A refused field has been written whole, quotes and blanks included, so nothing may be added
  // after it.
  if (end != FieldEnd::Rewritten) return end == FieldEnd::LeftAsItIs;
  if (numberEnd != textEnd) out.Append(numberEnd, static_cast<std::size_t>(textEnd - numberEnd));
  // Quoted where the new text needs it, and only there, whether the old
  // one was quoted or not: a CSV column written for people and read back
  // is the column it was.
  if (quoting != Quoting::None && mayNeedQuotes_) Requote(mark, out);
  return true;
}

// The pair first and last is the field as it came, for a refusal to write back; number and
// numberEnd are the text to read, possibly in unquoted_. The output is committed only when the
// rewriting succeeded.
REGROUP_ALWAYS_INLINE Filter::FieldEnd Filter::RewriteNumber(const char* first, const char* last, const char* number,
                                                             const char* numberEnd, const char* readable,
                                                             std::size_t field, std::size_t mark, OutputBuffer& out) {
  const Rewritten rewritten = rewriter_.Rewrite(number, numberEnd, readable, out.Reserve(rewriter_.Room()));
  if (rewritten.problem != Problem::None) [[unlikely]]
    return RefuseNumber(first, last, number, numberEnd, rewritten, field, mark, out);
  out.Commit(rewritten.end);
  return FieldEnd::Rewritten;
}

REGROUP_NOINLINE Filter::FieldEnd Filter::RefuseNumber(const char* first, const char* last, const char* number,
                                                       const char* numberEnd, const Rewritten& rewritten,
                                                       std::size_t field, std::size_t mark, OutputBuffer& out) {
  // Drops the blanks RewriteField may have written before the number, which Refuse would otherwise
  // write a second time.
  out.Truncate(mark);
  std::string shown(1, '\'');
  shown += Shown(std::string_view(number, static_cast<std::size_t>(numberEnd - number)));
  shown += '\'';
  std::string problem;
  switch (rewritten.problem) {
    case Problem::NotANumber:
      // Counted from 1 at the number's first byte, without the blanks or quotes before it: a stop
      // at the x of 12x4 is byte 3.
      problem =
          "cannot read " + shown + " at byte " + std::to_string(static_cast<std::size_t>(rewritten.at - number) + 1);
      break;
    case Problem::OutOfRange: problem = shown + " is beyond 64 bits"; break;
    case Problem::BeyondDoubles: problem = shown + " is beyond the largest double"; break;
    case Problem::TooManyFractionDigits: problem = shown + " has more than 18 fraction digits"; break;
    case Problem::DoesNotFit: problem = shown + " is beyond 64 bits at the fraction digits written"; break;
    case Problem::None: break;
  }
  return Refuse(first, last, field, problem, out) ? FieldEnd::LeftAsItIs : FieldEnd::Stop;
}

REGROUP_ALWAYS_INLINE void Filter::Requote(std::size_t mark, OutputBuffer& out) {
  if (!onlyDelimiterQuotes_) {
    RequoteAny(mark, out);
    return;
  }
  // The blanks around the number and a number that holds no quote or line
  // end: the delimiter alone can call for quotes, and there is no quote to
  // double.
  const char* const text = out.Data() + mark;
  const char* const last = out.Data() + out.Size();
  if (FindByte(text, last, layout_.delimiter) != last) Enclose(mark, out);
}

// One pass finds both whether quotes are needed and whether there is a quote to double; without
// one, the cheaper Enclose does.
REGROUP_NOINLINE void Filter::RequoteAny(std::size_t mark, OutputBuffer& out) {
  const std::string_view text(out.Data() + mark, out.Size() - mark);
  bool needed = false;
  bool quote = false;
  for (const char c : text) {
    quote = quote || c == '"';
    needed = needed || c == layout_.delimiter || c == '"' || c == '\r' || c == '\n';
  }
  if (!needed) return;
  if (!quote) {
    Enclose(mark, out);
    return;
  }
  // The doubled text outgrows the old one and would overwrite bytes not yet read, so it is built
  // from a copy. At worst each byte is a quote, hence twice the size and two more.
  requoted_.assign(text);
  out.Truncate(mark);
  char* p = out.Reserve(2 * requoted_.size() + 2);
  *p++ = '"';
  for (char c : requoted_) {
    *p++ = c;
    if (c == '"') *p++ = '"';
  }
  *p++ = '"';
  out.Commit(p);
}

void Filter::Enclose(std::size_t mark, OutputBuffer& out) {
  // No quote inside: the text moves one unit on, between two quotes.
  const std::size_t length = out.Size() - mark;
  // Reckoned back from the pointer Reserve returns, not from one taken before the call. For
  // "1,234" the five bytes move to 1 to 5, the quotes go to 0 and 6, and 7 bytes are committed.
  char* start = out.Reserve(2) - length;
  std::memmove(start + 1, start, length);
  start[0] = '"';
  start[length + 1] = '"';
  out.Commit(start + length + 2);
}

// Expects nothing of the field in the output yet. True means that the field's original bytes were
// written and the record goes on; false means that the run must stop.
bool Filter::Refuse(const char* first, const char* last, std::size_t field, const std::string& problem,
                    OutputBuffer& out) {
  if (layout_.invalid == InvalidPolicy::Fail) {
    out.Truncate(recordMark_);
    reporter_.Report(name_ + ":" + std::to_string(line_) + ": field " + std::to_string(field) + ": " + problem);
    return false;
  }
  if (layout_.invalid == InvalidPolicy::Warn)
    reporter_.Report(name_ + ":" + std::to_string(line_) + ": field " + std::to_string(field) + ": " + problem +
                     "; left as it is");
  out.Append(first, static_cast<std::size_t>(last - first));
  return true;
}

}  // namespace regroup
