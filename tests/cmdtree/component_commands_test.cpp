// COMPONENT, SUBCOMPONENT, GOTO, COPY, DELETE, MOVE, RENAME, ID and COMMENT
// run as command lines on a small tree.
#include <string>
#include <vector>

#include "Scenario.h"
#include "core/Enumerations.h"
#include "core/Messages.h"

namespace cmdtree_test {
namespace {

using core::ComponentRecord;

// T with children A (children A1, A2) and B; B is current afterwards.
const std::vector<std::string> kSampleTree = {"rename T",  "subcomponent A", "subcomponent A1", "component A2",
                                              "goto T",    "subcomponent B"};
// This is the text Shape gives for kSampleTree: a name, then its children in parentheses, in
// creation order. "component A2" runs with A1 current and so adds a sibling, and "goto T" is
// needed before B, which would otherwise hang under A2. Changing the tree means changing this text
// and the Levels strings in the tests.
const std::string kSampleShape = "T(A(A1,A2),B)";

// Fixture that starts each test on the sample tree with both change flags clear. Tests choose the
// current component with Select, run a line with Run, then compare codes, Shape, Levels and flags.
// Tables whose lines change the tree call Restart for each case.
class ComponentCommands : public Scenario {
 protected:
  // The base set-up comes first because the commands of kSampleTree start by renaming the top
  // component it provides. Those commands mark the estimate themselves, so both flags are cleared
  // last; a flag found set later then comes from the line under test.
  void SetUp() override {
    Scenario::SetUp();
    Build(kSampleTree);
    Est()->needscalc = 0;
    Est()->modified = 0;
  }
  // Back to the sample tree, for the next case of a table.
  void Restart() {
    // The framework's own SetUp and TearDown surround the test body, so tearing down first keeps
    // the calls paired. Record pointers taken before a restart belong to the old tree and must be
    // looked up again with Named.
    TearDown();
    SetUp();
  }
  // Sets the current component directly, so a case does not depend on GOTO working. A failed
  // ASSERT leaves only this function: with an unknown name the test goes on with the old current
  // component.
  void Select(const std::string& name) {
    ASSERT_NE(Named(name), nullptr) << name;
    Est()->curcomponent = Named(name);
  }
};

// Levels writes each name directly followed by its level, so "A13" is A1 at level 3 and "B2" is B
// at level 2.
TEST_F(ComponentCommands, SampleTreeIsBuiltWithLevelsAndLinks) {
  EXPECT_EQ(Shape(Top()), kSampleShape);
  EXPECT_EQ(Levels(Top()), "T1 A2 A13 A23 B2");
  EXPECT_TRUE(LinksConsistent(Top()));
  EXPECT_EQ(Current()->name.str(), "B");
}

// One line run with `from` selected. `current` is the name expected afterwards, which equals
// `from` wherever the line is refused.
struct SelectCase {
  std::string from;
  std::string line;
  std::string code;
  std::string current;
};

// Selecting never changes the tree or marks the estimate changed.
TEST_F(ComponentCommands, NavigationAndSelectionOfExistingComponents) {
  // Code 38 answers a direction with no component there: T has no parent, B no next sibling, A1 no
  // previous sibling and no child. Code 7 is a malformed name or direction, 8 an unknown name and
  // 12 too many arguments. COMPONENT and SUBCOMPONENT with an existing name select that component
  // wherever it is in the tree, and case and trailing blanks do not matter.
  const SelectCase cases[] = {
      {"A1", "component .u", kOk, "A"},       {"A1", "goto .n", kOk, "A2"},
      {"A2", "goto .p", kOk, "A1"},           {"A", "goto .d", kOk, "A1"},
      {"A", "component .D", kOk, "A1"},       {"A2", "subcomponent .t", kOk, "T"},
      {"A1", "goto .T", kOk, "T"},            {"A1", "component .t", kOk, "T"},
      {"A1", "goto .c", kOk, "A1"},           {"A2", "goto .u", kOk, "A"},
      {"T", "component .u", Code(38), "T"},   {"B", "goto .n", Code(38), "B"},
      {"A1", "goto .p", Code(38), "A1"},      {"A1", "subcomponent .d", Code(38), "A1"},
      {"A", "component .x", Code(7), "A"},    {"A", "goto .", Code(7), "A"},
      {"A", "goto ..t", Code(7), "A"},        {"A", "goto A2", kOk, "A2"},
      {"A", "goto a2  ", kOk, "A2"},          {"A", "goto missing", Code(8), "A"},
      {"A", "goto 9lives", Code(7), "A"},     {"A", "component A2", kOk, "A2"},
      {"A1", "subcomponent B", kOk, "B"},     {"B", "component T", kOk, "T"},
      {"B", "goto", kOk, "B"},                {"B", "goto A B", Code(12), "B"},
  };
  // The cases share one tree without a restart, which works only because none of them may change
  // it. The flags are not reset either, so a case that sets one also makes the later cases fail;
  // look at the first failure.
  for (const SelectCase& c : cases) {
    Select(c.from);
    EXPECT_EQ(Run(c.line), c.code) << c.line;
    EXPECT_EQ(Current()->name.str(), c.current) << c.line;
    EXPECT_EQ(Shape(Top()), kSampleShape) << c.line;
    EXPECT_EQ(Est()->needscalc + Est()->modified, 0) << c.line;
  }
}

// COMPONENT adds a sibling of the current component, and the top has no parent to hold one. The
// new name B2 is unused, so the refusal comes from the position and not from the name.
TEST_F(ComponentCommands, ASecondTopComponentIsRefused) {
  Select("T");
  EXPECT_EQ(Run("component B2"), Code(9));
  EXPECT_EQ(Shape(Top()), kSampleShape);
  EXPECT_EQ(Current(), Top());
}

TEST_F(ComponentCommands, ComponentCreatesASiblingAfterTheLastOne) {
  // The leaves under T now hold 1 (A1), 4 (A2) and 2 (B). C must take 4, which is found one level
  // down under A; taking the increment of its neighbour B would give 2.
  core::SetIncrement(Named("A2"), 4);
  core::SetIncrement(Named("B"), 2);
  Select("A");
  EXPECT_EQ(Run("component C"), kOk);
  EXPECT_EQ(Shape(Top()), "T(A(A1,A2),B,C)");
  ComponentRecord* c = Named("C");
  EXPECT_EQ(Current(), c);
  EXPECT_EQ(c->level, 2);
  EXPECT_EQ(c->increment, 4);  // the highest increment under the parent
  EXPECT_EQ(c->parent, Top());
  EXPECT_TRUE(LinksConsistent(Top()));
  EXPECT_EQ(Est()->needscalc, 1);
  EXPECT_EQ(Est()->modified, 1);
}

// Every change of links or increments keeps what the parents hold: the last
// child and the lowest and highest increment of the leaves (LinksConsistent
// checks them against a walk), and new components take the highest.
TEST_F(ComponentCommands, ParentsKeepTheirLastChildAndIncrementsThroughEveryChange) {
  // The lines run in order on a fresh sample tree, and `answer` is true where one of them asks a
  // question that must be confirmed. The two increments are those expected for the component named
  // by `parent`.
  struct Case {
    std::vector<std::string> lines;
    bool answer;
    const char* shape;
    const char* parent;
    int lowest;
    int highest;
  };
  // Several rows make an extreme disappear, which a running maximum would miss: A2 going from 5 to
  // 2 must bring A down to 1..2, and deleting B with 4 must bring T back to 1..1. The DSI row
  // turns A into a leaf, so the 7 and 6 of its children no longer count. In the last row C is a
  // leaf, whose lowest and highest are both its own 8.
  const Case cases[] = {
      {{"goto A1", "increment 3", "goto A2", "increment 5"}, false, kSampleShape.c_str(), "T", 1, 5},
      {{"goto A2", "increment 5", "increment 2"}, false, kSampleShape.c_str(), "A", 1, 2},
      {{"goto A1", "increment 4", "goto A2", "increment 4", "goto A1", "increment 2"}, false, kSampleShape.c_str(),
       "A", 2, 4},
      {{"goto B", "increment 4", "goto A", "delete B"}, false, "T(A(A1,A2))", "T", 1, 1},
      {{"goto A1", "increment 7", "delete A1"}, false, "T(A(A2),B)", "A", 1, 1},
      {{"goto A1", "increment 7", "goto B", "increment 3", "move A"}, false, "T(B(A(A1,A2)))", "B", 1, 7},
      {{"goto A1", "increment 7", "goto A2", "increment 6", "goto A", "dsi 100"}, true, "T(A,B)", "T", 1, 1},
      {{"goto A1", "increment 6", "goto B", "copy A1"}, false, kSampleShape.c_str(), "T", 1, 6},
      {{"goto A2", "increment 9", "subcomponent A3", "component A4"}, false, "T(A(A1,A2(A3,A4)),B)", "A", 1, 9},
      {{"goto B", "increment 8", "goto A", "component C"}, false, "T(A(A1,A2),B,C)", "C", 8, 8},
  };
  for (const Case& c : cases) {
    Restart();
    SCOPED_TRACE(c.lines.back());
    // The answer has to be set before the lines run, because the question comes up inside Run.
    if (c.answer) Answer(true);
    for (const std::string& line : c.lines) ASSERT_EQ(Run(line), kOk) << line;
    EXPECT_EQ(Shape(Top()), c.shape);
    EXPECT_TRUE(LinksConsistent(Top()));
    EXPECT_EQ(core::LowestIncrementOf(Named(c.parent)), c.lowest);
    EXPECT_EQ(core::HighestIncrementOf(Named(c.parent)), c.highest);
  }
}

TEST_F(ComponentCommands, SubcomponentOfALeafTakesItsPlaceAndClearsItsOwnSize) {
  // The leaf gets sizes of several kinds at once: lines of code, function points, size drivers and
  // a distribution. As a parent it may keep none of them. Its record stays in the tree as the
  // parent of X, so this pointer is still good after the command.
  ComponentRecord* leaf = Named("A1");
  core::SetIncrement(leaf, 3);
  leaf->dsi = 1200;
  leaf->ndsi = 300;
  leaf->adapted = 1;
  leaf->fpsizing = 1;
  leaf->fpcount[1][2] = 7;
  leaf->sizedriversizing = 1;
  leaf->sizedrivercount[1][1][1] = 9;
  leaf->slocdist.shape = core::kShapeUniform;
  leaf->slocdist.uniformMax = 50;
  Select("A1");
  EXPECT_EQ(Run("subcomponent X"), kOk);
  ComponentRecord* x = Named("X");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(Shape(Top()), "T(A(A1(X),A2),B)");
  EXPECT_EQ(Current(), x);
  EXPECT_EQ(x->level, 4);
  EXPECT_EQ(x->increment, 3);
  // The values set above are all positive, so a sum of zero means that each was cleared.
  EXPECT_EQ(leaf->dsi + leaf->ndsi + leaf->adapted + leaf->fpsizing + leaf->fpcount[1][2], 0);
  EXPECT_EQ(leaf->sizedriversizing, 0);
  EXPECT_EQ(leaf->sizedrivercount[1][1][1], 0);
  EXPECT_EQ(leaf->slocdist, core::DistributionRecord{});
  EXPECT_EQ(Est()->needscalc, 1);
  EXPECT_EQ(Est()->modified, 1);
}

TEST_F(ComponentCommands, CreatingBeyondTheLimitOfComponentsIsRefused) {
  // One failure is armed, so only the next creation fails. "component Y" then runs without a new
  // Select and lands under A after A2, which shows that the refused line left A1 current.
  core::SimulateComponentAllocationFailures(1);
  Select("A1");
  EXPECT_EQ(Run("subcomponent X"), Code(37));
  EXPECT_EQ(Run("component Y"), kOk);  // the failure was a single one
  core::SimulateComponentAllocationFailures(1);
  EXPECT_EQ(Run("component Z"), Code(37));
  EXPECT_EQ(Shape(Top()), "T(A(A1,A2,Y),B)");
  EXPECT_EQ(Current()->name.str(), "Y");
}

struct DeleteCase {
  std::string current;
  std::string line;
  int answer;  // question answer: 1 OK, 0 Cancel, -1 no question expected
  std::string code;
  std::string shape;
  std::string currentAfter;
};

TEST_F(ComponentCommands, DeleteRemovesASubtreeAfterAsking) {
  const std::string question = "Component has subcomponents -- OK to delete?";
  // Only a component with subcomponents brings up the question, and Cancel still ends with kOk.
  // The current component moves only when it is inside the deleted subtree, and then to the parent
  // of that subtree: with A2 current, deleting A leads to T. Deleting T itself leaves a fresh
  // Component1 as top and current component.
  const DeleteCase cases[] = {
      {"B", "delete A1", -1, kOk, "T(A(A2),B)", "B"},
      {"B", "delete a1", -1, kOk, "T(A(A2),B)", "B"},
      {"B", "delete B", -1, kOk, "T(A(A1,A2))", "T"},
      {"A2", "delete A", 0, kOk, kSampleShape, "A2"},
      {"A2", "delete A", 1, kOk, "T(B)", "T"},
      {"A", "delete A", 1, kOk, "T(B)", "T"},
      {"A1", "delete B", -1, kOk, "T(A(A1,A2))", "A1"},
      {"A1", "delete T", 0, kOk, kSampleShape, "A1"},
      {"A1", "delete T", 1, kOk, "Component1", "Component1"},
      {"A1", "delete X", -1, Code(8), kSampleShape, "A1"},
      {"A1", "delete 1A", -1, Code(7), kSampleShape, "A1"},
  };
  for (const DeleteCase& c : cases) {
    Restart();
    Select(c.current);
    if (c.answer >= 0) Answer(c.answer == 1);
    EXPECT_EQ(Run(c.line), c.code) << c.line;
    EXPECT_EQ(Shape(Top()), c.shape) << c.line;
    EXPECT_EQ(Current()->name.str(), c.currentAfter) << c.line;
    EXPECT_TRUE(LinksConsistent(Top())) << c.line;
    // The text is compared, not just the presence of a box, so that a message shown for a refused
    // line is not taken for the question.
    const std::vector<std::string> texts = BoxTexts();
    const bool asked = !texts.empty() && texts.front() == question;
    EXPECT_EQ(asked, c.answer >= 0) << c.line;
    // The expectation follows the shape and not the code, since a cancelled delete returns kOk
    // without changing anything.
    const bool changed = c.shape != kSampleShape;
    EXPECT_EQ(Est()->needscalc == 1, changed) << c.line;
  }
}

TEST_F(ComponentCommands, TheFreshTopComponentAfterDeletingTheTopIsUsable) {
  // The answer is for the question of "delete T". After "subcomponent N" the new child is current,
  // so the goto is needed for the rename to reach the top. The old name T must be unknown
  // afterwards.
  Select("A");
  Answer(true);
  Build({"delete T", "subcomponent N", "goto Component1", "rename Top"});
  EXPECT_EQ(Shape(Top()), "Top(N)");
  EXPECT_EQ(Levels(Top()), "Top1 N2");
  EXPECT_EQ(Run("goto T"), Code(8));
}

struct MoveCase {
  std::string current;
  std::string line;
  std::string code;
  std::string shape;
  std::string levels;
};

TEST_F(ComponentCommands, MoveHangsASubtreeUnderTheCurrentComponent) {
  // Code 34 refuses to move the current component or one of its ancestors, which would hang a
  // subtree under itself. A move shifts the whole subtree: under B, A goes from level 2 to 3 and
  // its children from 3 to 4. The moved component becomes the last child, as A1 does under T, and
  // moving A2 to the parent it already has is accepted.
  const MoveCase cases[] = {
      {"A1", "move A", Code(34), kSampleShape, "T1 A2 A13 A23 B2"},
      {"A1", "move A1", Code(34), kSampleShape, "T1 A2 A13 A23 B2"},
      {"A1", "move T", Code(34), kSampleShape, "T1 A2 A13 A23 B2"},
      {"B", "move A", kOk, "T(B(A(A1,A2)))", "T1 B2 A3 A14 A24"},
      {"A2", "move B", kOk, "T(A(A1,A2(B)))", "T1 A2 A13 A23 B4"},
      {"B", "move A1", kOk, "T(A(A2),B(A1))", "T1 A2 A23 B2 A13"},
      {"A", "move A2", kOk, "T(A(A1,A2),B)", "T1 A2 A13 A23 B2"},
      {"T", "move A1", kOk, "T(A(A2),B,A1)", "T1 A2 A23 B2 A12"},
      {"B", "move X", Code(8), kSampleShape, "T1 A2 A13 A23 B2"},
      {"B", "move {A}", Code(7), kSampleShape, "T1 A2 A13 A23 B2"},
  };
  for (const MoveCase& c : cases) {
    Restart();
    Select(c.current);
    ComponentRecord* before = Current();
    // A size on the target shows both outcomes: a successful move gives it a child and must clear
    // the 500, while a refused one must leave it.
    before->dsi = 500;
    EXPECT_EQ(Run(c.line), c.code) << c.line;
    EXPECT_EQ(Shape(Top()), c.shape) << c.line;
    EXPECT_EQ(Levels(Top()), c.levels) << c.line;
    EXPECT_TRUE(LinksConsistent(Top())) << c.line;
    EXPECT_EQ(Current(), before) << c.line;
    EXPECT_EQ(before->dsi, c.code == kOk ? 0 : 500) << c.line;  // now sized by its children
    EXPECT_EQ(Est()->needscalc == 1, c.code == kOk) << c.line;
  }
}

TEST_F(ComponentCommands, CopyTakesEverySettingButTheTextsLinksAndSched) {
  // B and T get different SCED ratings, 1 and 4, so that the check below can tell a kept value
  // from a copied one. ACAP, the increment and the effort stand for what is copied, the ID and
  // comment for what is not.
  const int acap = core::cdACAP, sced = core::cdSCED, rely = core::cdRELY;
  ComponentRecord* b = Named("B");
  b->drivers.Edit().devinherit[acap] = 0;
  b->drivers.Edit().devrated[acap] = 1;
  b->drivers.Edit().devrating[acap] = 5;
  b->drivers.Edit().devinherit[sced] = 0;
  b->drivers.Edit().devrating[sced] = 1;
  b->drivers.Edit().mninherit[rely] = 1;
  b->dsi = 4000;
  core::SetIncrement(b, 6);
  b->effort[3] = 12.5f;
  b->id = "BB";
  b->comment = "from B";
  ComponentRecord* top = Top();
  top->drivers.Edit().devinherit[sced] = 0;
  top->drivers.Edit().devrated[sced] = 1;
  top->drivers.Edit().devrating[sced] = 4;
  top->comment = "the product";
  Select("T");
  EXPECT_EQ(Run("copy b"), kOk);
  EXPECT_EQ(top->name.str(), "T");
  EXPECT_EQ(top->comment.str(), "the product");
  EXPECT_EQ(top->id.str(), "    ");
  EXPECT_EQ(top->level, 1);
  EXPECT_EQ(Shape(top), kSampleShape);
  EXPECT_TRUE(LinksConsistent(top));
  EXPECT_EQ(top->drivers->devrating[acap], 5);
  EXPECT_EQ(top->drivers->devinherit[acap], 0);
  EXPECT_EQ(top->drivers->devrating[sced], 4);  // kept
  EXPECT_EQ(top->increment, 6);
  EXPECT_EQ(top->effort[3], 12.5f);
  EXPECT_EQ(top->dsi, 0);  // a parent is sized by its children
  // B carries its own RELY maintenance flag, but the top has no parent to inherit from. The copy
  // therefore sets these flags in every slot at the top, while the copy onto A1 below keeps the 1
  // of RELY.
  for (int d = 0; d < core::kDriverSlots; ++d) {
    EXPECT_EQ(top->drivers->mninherit[d], 0) << d;   // inheriting maintenance settings
    EXPECT_EQ(top->drivers->mnsameasdev[d], 1) << d; // follow development at the top
  }
  EXPECT_EQ(Est()->needscalc, 1);
  EXPECT_EQ(Est()->modified, 1);

  Select("A1");
  EXPECT_EQ(Run("copy B"), kOk);
  ComponentRecord* a1 = Named("A1");
  EXPECT_EQ(a1->dsi, 4000);  // a leaf keeps the copied size
  EXPECT_EQ(a1->drivers->mninherit[rely], 1);
  EXPECT_EQ(a1->comment.str(), "");
  EXPECT_EQ(a1->level, 3);
}

TEST_F(ComponentCommands, CopyOntoItselfAndRefusals) {
  ComponentRecord* a2 = Named("A2");
  a2->dsi = 77;
  a2->drivers.Edit().devrating[core::cdCPLX] = 6;
  Select("A2");
  // Source and target are the same record here, so clearing the target before reading the source
  // would lose the 77 and the rating.
  EXPECT_EQ(Run("copy A2"), kOk);
  EXPECT_EQ(a2->dsi, 77);
  EXPECT_EQ(a2->drivers->devrating[core::cdCPLX], 6);
  EXPECT_EQ(a2->name.str(), "A2");
  // Cleared so that the last check covers only the two refused copies and not the copy onto
  // itself.
  Est()->needscalc = 0;
  EXPECT_EQ(Run("copy Nobody"), Code(8));
  EXPECT_EQ(Run("copy 'A'"), Code(7));
  EXPECT_EQ(Est()->needscalc, 0);
}

struct TextCase {
  std::string current;
  std::string line;
  std::string code;
  std::string text;  // the name, ID or comment afterwards
};

TEST_F(ComponentCommands, RenameChecksTheNameAndItsUse) {
  // Names in use are compared without regard to case, so "b" collides with B and gives 13. The
  // component's own name does not count as taken, which lets A1 become "a1". Trailing blanks are
  // dropped before the name is stored, and a name of blanks alone is invalid.
  const TextCase cases[] = {
      {"A1", "rename Z", kOk, "Z"},
      {"A1", "rename \"Z two  \"", kOk, "Z two"},
      {"A1", "rename a1", kOk, "a1"},
      {"A1", "rename \"  \"", Code(7), "A1"},
      {"A1", "rename 2nd", Code(7), "A1"},
      {"A1", "rename b", Code(13), "A1"},
      {"A1", "rename A2", Code(13), "A1"},
  };
  for (const TextCase& c : cases) {
    Restart();
    Select(c.current);
    EXPECT_EQ(Run(c.line), c.code) << c.line;
    EXPECT_EQ(Current()->name.str(), c.text) << c.line;
    EXPECT_EQ(Est()->modified, c.code == kOk ? 1 : 0) << c.line;
    EXPECT_EQ(Est()->needscalc, 0) << c.line;
  }
}

TEST_F(ComponentCommands, ARenamedComponentIsFoundByItsNewNameOnly) {
  Select("A");
  // The rename frees the name A, which a new child of B then takes. "goto A" must now find that
  // child, so neither a lookup nor the check for used names may still hold the old entry. The
  // final goto leaves T current, so the next goto has to move.
  Build({"rename Subsystem", "goto B", "subcomponent A", "goto T"});
  EXPECT_EQ(Shape(Top()), "T(Subsystem(A1,A2),B(A))");
  EXPECT_EQ(Run("goto subsystem"), kOk);
  EXPECT_EQ(Current()->name.str(), "Subsystem");
  EXPECT_EQ(Run("goto A"), kOk);
  EXPECT_EQ(Current()->parent->name.str(), "B");
}

TEST_F(ComponentCommands, IdAndCommentOfTheCurrentComponent) {
  const std::string del(1, '\x7f');
  const std::string longText(100, 'x');
  std::string longWithDel = longText;
  // One DEL lies inside the cleaned part and one beyond it: index 5 becomes a blank, index 90
  // stays.
  longWithDel[5] = '\x7f';
  longWithDel[90] = '\x7f';
  std::string longExpected = longText;
  longExpected[5] = ' ';
  longExpected[90] = '\x7f';  // only the first 79 characters are cleaned
  // An ID holds up to four characters, so WXYZ fits and ABCDE gives 3. ID alone stores four blanks
  // and still counts as a modification. DEL does not separate arguments: "A", DEL, "C" stays one
  // argument and becomes "A C", whereas a real blank makes two and gives 12.
  const TextCase ids[] = {
      {"A", "id", kOk, "    "},
      {"A", "id AB", kOk, "AB"},
      {"A", "id WXYZ", kOk, "WXYZ"},
      {"A", "id ABCDE", Code(3), "    "},
      {"A", "id A" + del + "C", kOk, "A C"},
      {"A", "id A B", Code(12), "    "},
  };
  for (const TextCase& c : ids) {
    Restart();
    Select(c.current);
    EXPECT_EQ(Run(c.line), c.code) << c.line;
    EXPECT_EQ(Current()->id.str(), c.text) << c.line;
    EXPECT_EQ(Est()->modified, c.code == kOk ? 1 : 0) << c.line;
    EXPECT_EQ(Est()->needscalc, 0) << c.line;
  }
  const TextCase comments[] = {
      {"A", "comment \"two words\" ignored", kOk, "two words"},
      {"A", "comment " + longWithDel, kOk, longExpected},
  };
  for (const TextCase& c : comments) {
    Restart();
    Select(c.current);
    EXPECT_EQ(Run(c.line), c.code);
    EXPECT_EQ(Current()->comment.str(), c.text);
    EXPECT_EQ(Est()->modified, 1);
    EXPECT_EQ(Est()->needscalc, 0);
  }
}

TEST_F(ComponentCommands, CommentAloneAsksBeforeClearing) {
  Select("A");
  // Written directly and not by command, so `modified` is still 0 and the check after Cancel means
  // something. Cancel returns kOk like OK does; only the comment and the flag tell them apart.
  Current()->comment = "keep me";
  Answer(false);
  EXPECT_EQ(Run("comment"), kOk);
  EXPECT_EQ(Current()->comment.str(), "keep me");
  EXPECT_EQ(Est()->modified, 0);
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0], "OK to delete current component's comment?");
  Answer(true);
  EXPECT_EQ(Run("comment"), kOk);
  EXPECT_EQ(Current()->comment.str(), "");
  EXPECT_EQ(Est()->modified, 1);
}

}  // namespace
}  // namespace cmdtree_test
