/*
 * Turns the plural rule in a catalogue's header into a tree of nodes, then evaluates that tree for
 * a given number. FromHeader cuts the count and the rule out of their line with Field, and Parser
 * builds the tree, giving null for text it cannot read to the end. The count and the tree are
 * stored together or not at all; otherwise the defaults stand, a count of 2 and no tree. FormOf
 * evaluates the tree, or English's rule without one, and keeps the result within the count.
 */
#include "platform/common/plural_forms.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

// A node of the expression: a number, n, or an operator over one to three nodes.
struct PluralForms::Node {
  enum Kind { kNumber, kN, kNot, kBinary, kChoice } kind = kNumber;
  unsigned long number = 0;
  std::string op;  // of a binary node: * / % + - < > <= >= == != && ||
  // kNot uses a alone, kBinary a and b, and kChoice all three as condition, then and else. The
  // parser gives null rather than a node lacking a child it needs, so Evaluate follows them
  // unchecked.
  std::unique_ptr<Node> a, b, c;

  unsigned long Evaluate(unsigned long n) const {
    switch (kind) {
      case kNumber: return number;
      case kN: return n;
      case kNot: return !a->Evaluate(n);
      case kChoice: return a->Evaluate(n) ? b->Evaluate(n) : c->Evaluate(n);
      case kBinary: break;
    }
    const unsigned long x = a->Evaluate(n);
    if (op == "&&") return x && b->Evaluate(n);
    if (op == "||") return x || b->Evaluate(n);
    const unsigned long y = b->Evaluate(n);
    if (op == "*") return x * y;
    // A rule such as "10 % n" meets a zero divisor when n is 0; the result is then 0, since
    // dividing by zero is undefined in C++.
    if (op == "/") return y ? x / y : 0;
    if (op == "%") return y ? x % y : 0;
    if (op == "+") return x + y;
    // Unsigned, so it wraps below zero: for n = 1, "n - 2 < 3" compares a huge number with 3 and
    // is false.
    if (op == "-") return x - y;
    if (op == "<") return x < y;
    if (op == ">") return x > y;
    if (op == "<=") return x <= y;
    if (op == ">=") return x >= y;
    if (op == "==") return x == y;
    return x != y;  // !=
  }
};

namespace {

using Node = PluralForms::Node;

// A recursive descent over the C expression, by the precedence of C.
class Parser {
 public:
  explicit Parser(const std::string& text) : text_(text) {}
  // Text left after a complete expression refuses the whole of it: "n 1" gives null, not n.
  std::unique_ptr<Node> Whole() {
    std::unique_ptr<Node> node = Choice();
    Skip();
    return node && at_ == text_.size() ? std::move(node) : nullptr;
  }

 private:
  void Skip() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  // Moves past the operator only when it matches; a failed try skips spaces at most, so the next
  // operator can be tried at the same place.
  bool Take(const char* op) {
    Skip();
    const std::size_t length = std::strlen(op);
    if (text_.compare(at_, length, op) != 0) return false;
    // "<" is not "<=", "!" is not "!=", "=" alone is nothing.
    if (length == 1 && at_ + 1 < text_.size() && text_[at_ + 1] == '=' && std::strchr("<>!", op[0])) return false;
    at_ += length;
    return true;
  }
  static std::unique_ptr<Node> Binary(std::string op, std::unique_ptr<Node> a, std::unique_ptr<Node> b) {
    if (!a || !b) return nullptr;
    auto node = std::make_unique<Node>();
    node->kind = Node::kBinary;
    node->op = std::move(op);
    node->a = std::move(a);
    node->b = std::move(b);
    return node;
  }
  std::unique_ptr<Node> Choice() {
    std::unique_ptr<Node> condition = Level(0);
    if (!condition || !Take("?")) return condition;
    auto node = std::make_unique<Node>();
    node->kind = Node::kChoice;
    node->a = std::move(condition);
    // Both branches are read as choices themselves, so "n==1 ? 0 : n==2 ? 1 : 2" needs no
    // brackets: the second choice becomes the else branch of the first.
    node->b = Choice();
    if (!node->b || !Take(":")) return nullptr;
    node->c = Choice();
    return node->c ? std::move(node) : nullptr;
  }
  // The binary operators, loosest first.
  std::unique_ptr<Node> Level(int level) {
    static const std::vector<std::vector<const char*>> kLevels = {
        {"||"}, {"&&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"}};
    if (level == static_cast<int>(kLevels.size())) return Unary();
    std::unique_ptr<Node> left = Level(level + 1);
    for (bool more = true; left && more;) {
      more = false;
      for (const char* op : kLevels[static_cast<std::size_t>(level)]) {
        if (Take(op)) {
          // The node built so far becomes the left operand, so "10 - 4 - 3" is (10 - 4) - 3 = 3,
          // not 9. A missing right operand makes left null, which ends the loop and fails the
          // parse.
          left = Binary(op, std::move(left), Level(level + 1));
          more = true;
          break;
        }
      }
    }
    return left;
  }
  std::unique_ptr<Node> Unary() {
    if (Take("!")) {
      auto node = std::make_unique<Node>();
      node->kind = Node::kNot;
      // Takes only the next unary term, so "!n == 0" means (!n) == 0.
      node->a = Unary();
      return node->a ? std::move(node) : nullptr;
    }
    if (Take("(")) {
      std::unique_ptr<Node> inner = Choice();
      return inner && Take(")") ? std::move(inner) : nullptr;
    }
    Skip();
    if (at_ < text_.size() && text_[at_] == 'n') {
      ++at_;
      auto node = std::make_unique<Node>();
      node->kind = Node::kN;
      return node;
    }
    if (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
      auto node = std::make_unique<Node>();
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
        node->number = node->number * 10 + static_cast<unsigned long>(text_[at_++] - '0');
      }
      return node;
    }
    return nullptr;
  }
  // A reference, so the text must outlive the parser.
  const std::string& text_;
  std::size_t at_ = 0;
};

// The value after "name=" up to the next ';' (or the line's end) in the Plural-Forms line.
std::optional<std::string> Field(const std::string& line, const char* name) {
  for (std::size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
    if (at > 0 && std::isalpha(static_cast<unsigned char>(line[at - 1]))) continue;  // "plural" in "nplurals"
    std::size_t start = at + std::strlen(name);
    while (start < line.size() && line[start] == ' ') ++start;
    // A name with no '=' after it is passed over and the search goes on. From "nplurals=2;
    // plural=(n != 1);" the two fields come out as "2" and "(n != 1)".
    if (start >= line.size() || line[start] != '=') continue;
    const std::size_t end = line.find(';', start);
    return line.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
  }
  return std::nullopt;
}

}  // namespace

// These are defined here, where Node is complete, because the unique_ptr must be able to delete
// it; the header only declares Node.
PluralForms::PluralForms() = default;
PluralForms::~PluralForms() = default;
PluralForms::PluralForms(PluralForms&&) noexcept = default;
PluralForms& PluralForms::operator=(PluralForms&&) noexcept = default;

PluralForms PluralForms::FromHeader(const std::string& header) {
  PluralForms forms;
  const std::size_t at = header.find("Plural-Forms:");
  if (at == std::string::npos) return forms;
  const std::size_t end = header.find('\n', at);
  const std::string line = header.substr(at, end == std::string::npos ? std::string::npos : end - at);
  const std::optional<std::string> count = Field(line, "nplurals");
  const std::optional<std::string> rule = Field(line, "plural");
  if (!count || !rule) return forms;
  const unsigned long n = std::strtoul(count->c_str(), nullptr, 10);
  std::unique_ptr<Node> parsed = Parser(*rule).Whole();
  // A count with no digits reads as 0 and is refused here, as is one above 16.
  if (n == 0 || n > 16 || !parsed) return forms;
  forms.count_ = n;
  forms.rule_ = std::move(parsed);
  return forms;
}

unsigned long PluralForms::FormOf(unsigned long n) const {
  // With "n%10==1 && n%100!=11 ? 0 : 1", 21 gives form 0 and 11 gives form 1. Without a rule, 0
  // gives form 1.
  const unsigned long form = rule_ ? rule_->Evaluate(n) : (n != 1 ? 1 : 0);
  // The rule's result is not checked when it is read, so one at or past the count falls back to
  // form 0 here: with a count of 2 and the rule "n", 5 gives 0.
  return form < count_ ? form : 0;
}

}  // namespace platform
