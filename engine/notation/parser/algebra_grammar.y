/* The grammar of the algebra input language.
 *
 * Rule numbers are those the reduce action selects its value by: rule 0 is the
 * accepting rule that Bison adds ($accept: input $end), and every rule below keeps its
 * place, so the rules are numbered 1 to 51 in the order written. All precedence and
 * associativity comes from the levels of the grammar; there are no precedence
 * declarations and no conflicts.
 *
 * Semantic values are indices of stack elements kept by the parser object
 * (AlgebraParserYaccClass): tokens carry their text, nonterminals their expression.
 * Each action hands the rule number and the indices of its right-hand side to
 * AlgebraParserYaccClass::Reduce, which builds the value; a value that cannot be
 * built aborts the parse.
 */

%code top {
#include <cstdint>
}

%code requires {
namespace qb {
class AlgebraParserYaccClass;
}
}

%code {
#include "engine/notation/parser/algebra_parser_yacc.h"

// The parse stack is bounded: deeper input fails as a syntax error instead of
// exhausting memory or the machine stack (the stack lives on the heap).
#define YYMAXDEPTH 10000

static int qb_algebra_lex(int32_t* value, qb::AlgebraParserYaccClass& parser) {
    return parser.NextToken(*value);
}

static void qb_algebra_error(qb::AlgebraParserYaccClass& parser, const char*) {
    parser.SyntaxError();
}

#define QB_REDUCE(rule, ...)                                                     \
    do {                                                                         \
        if (!parser.Reduce(rule, {__VA_ARGS__}, yyval)) YYABORT;                 \
    } while (0)
}

%define api.pure full
%define api.prefix {qb_algebra_}
%define api.value.type {int32_t}
%define parse.error simple
%param {qb::AlgebraParserYaccClass& parser}
%expect 0
%token-table

%token PLUS 52 "+"
%token MINUS 53 "-"
%token TIMES 54 "*"
%token DIVIDE 55 "/"
%token POWER 56 "^"
%token EQUALS 57 "="
%token INEQUALITY 58 "inequality_tok"
%token COMMA 59 ","
%token OPEN_PAREN 60 "("
%token CLOSE_PAREN 61 ")"
%token OPEN_BRACKET 62 "["
%token CLOSE_BRACKET 63 "]"
%token LIST_OPEN 64 "list_open"
%token LIST_CLOSE 65 "list_close"
%token SEMICOLON 66 ";"
%token PRIME 67 "prime"
%token TI_INVERSE 68 "TI_inverse"
%token SQRT 69 "sqrt"
%token EXP 70 "exp"
%token DIFF 71 "diff"
%token IDENT 72 "ident_tok"
%token AND 73 "and"
%token OR 74 "or"
%token NOT 75 "not"
%token NUMBER 76 "number_tok"
%token INTEGER 77 "integer_tok"

%start input

%%

input        : statement                                  { QB_REDUCE(1, $1); }
             ;
statement    : expr                                       { QB_REDUCE(2, $1); }
             | logical_expr                               { QB_REDUCE(3, $1); }
             | point_expr                                 { QB_REDUCE(4, $1); }
             ;
point_expr   : "(" expr "," expr ")"                      { QB_REDUCE(5, $1, $2, $3, $4, $5); }
             | "(" expr "," expr "," expr ")"             { QB_REDUCE(6, $1, $2, $3, $4, $5, $6, $7); }
             ;
logical_expr : disjunction                                { QB_REDUCE(7, $1); }
             ;
disjunction  : conjunction                                { QB_REDUCE(8, $1); }
             | disjunction "or" conjunction               { QB_REDUCE(9, $1, $2, $3); }
             ;
conjunction  : negation                                   { QB_REDUCE(10, $1); }
             | conjunction "and" negation                 { QB_REDUCE(11, $1, $2, $3); }
             ;
negation     : relation                                   { QB_REDUCE(12, $1); }
             | "not" relation                             { QB_REDUCE(13, $1, $2); }
             ;
relation     : expr "=" expr                              { QB_REDUCE(14, $1, $2, $3); }
             | expr "inequality_tok" expr                 { QB_REDUCE(15, $1, $2, $3); }
             ;
conjunction  : expr "inequality_tok" expr "inequality_tok" expr
                                                          { QB_REDUCE(16, $1, $2, $3, $4, $5); }
             ;
relation     : "(" logical_expr ")"                       { QB_REDUCE(17, $1, $2, $3); }
             ;
expr         : sum_expr                                   { QB_REDUCE(18, $1); }
             ;
sum_expr     : product_expr                               { QB_REDUCE(19, $1); }
             | sum_expr "+" product_expr                  { QB_REDUCE(20, $1, $2, $3); }
             | sum_expr "-" product_expr                  { QB_REDUCE(21, $1, $2, $3); }
             ;
product_expr : signed_expr                                { QB_REDUCE(22, $1); }
             | product_expr "*" signed_expr               { QB_REDUCE(23, $1, $2, $3); }
             | product_expr "/" signed_expr               { QB_REDUCE(24, $1, $2, $3); }
             ;
signed_expr  : power_expr                                 { QB_REDUCE(25, $1); }
             | "+" signed_expr                            { QB_REDUCE(26, $1, $2); }
             | "-" signed_expr                            { QB_REDUCE(27, $1, $2); }
             ;
power_expr   : postfix_expr                               { QB_REDUCE(28, $1); }
             | postfix_expr "^" power_expr                { QB_REDUCE(29, $1, $2, $3); }
             ;
postfix_expr : atom                                       { QB_REDUCE(30, $1); }
             | "ident_tok" "(" ")"                        { QB_REDUCE(31, $1, $2, $3); }
             | "ident_tok" "(" arg_list ")"               { QB_REDUCE(32, $1, $2, $3, $4); }
             | derived_fn "(" ")"                         { QB_REDUCE(33, $1, $2, $3); }
             | derived_fn "(" arg_list ")"                { QB_REDUCE(34, $1, $2, $3, $4); }
             | "sqrt" "(" expr ")"                        { QB_REDUCE(35, $1, $2, $3, $4); }
             | "ident_tok" "TI_inverse" "(" arg_list ")"  { QB_REDUCE(36, $1, $2, $3, $4, $5); }
             | "diff" "(" arg_list ")"                    { QB_REDUCE(37, $1, $2, $3, $4); }
             | "ident_tok" "[" atom "]"                   { QB_REDUCE(38, $1, $2, $3, $4); }
             ;
atom         : "ident_tok"                                { QB_REDUCE(39, $1); }
             ;
derived_fn   : derived_fn "prime"                         { QB_REDUCE(40, $1, $2); }
             | "ident_tok" "prime"                        { QB_REDUCE(41, $1, $2); }
             ;
atom         : "number_tok"                               { QB_REDUCE(42, $1); }
             | "integer_tok"                              { QB_REDUCE(43, $1); }
             | "(" expr ")"                               { QB_REDUCE(44, $1, $2, $3); }
             | "exp"                                      { QB_REDUCE(45, $1); }
             ;
expr         : "list_open" "list_close"                   { QB_REDUCE(46, $1, $2); }
             | "list_open" arg_list "list_close"          { QB_REDUCE(47, $1, $2, $3); }
             ;
arg_list     : expr                                       { QB_REDUCE(48, $1); }
             | arg_list "," expr                          { QB_REDUCE(49, $1, $2, $3); }
             | logical_expr                               { QB_REDUCE(50, $1); }
             | arg_list "," logical_expr                  { QB_REDUCE(51, $1, $2, $3); }
             ;

%%

namespace qb {

// The grammar's rules as the parse tables hold them, for the tests: the left-hand
// side's name and the length of the right-hand side of rule r, or false past the last.
bool AlgebraGrammarRule(int32_t rule, const char** leftSide, int32_t* length) {
    // The tables count Bison's rules from 1: its rule 0 is a placeholder entry.
    if (rule < 0 || rule > YYNRULES - 1) return false;
    *leftSide = yytname[yyr1[rule + 1]];
    *length = yyr2[rule + 1];
    return true;
}

int32_t AlgebraGrammarMaxStackDepth() { return YYMAXDEPTH; }

}  // namespace qb
