#!/usr/bin/env python3
"""Turns languages.toml into the C++ table the engine is built with.

  make_language_table.py DATA.toml OUTPUT.cpp HEADER.h...

The headers name the hooks (enum LANGUAGE_HOOK) and the line checks (enum LINE_CHECK) a row may
ask for. The data is checked whole before anything is written: a mistake fails the build with a
message that names its row.
"""

import re
import sys
import tomllib

# As many of each as CSyntax holds.
MAX_LINE_COMMENTS = 4
MAX_BLOCK_COMMENTS = 3
MAX_STRINGS = 8
MAX_HOOKS = 6

SYNTAX_FIELDS = {"line_comments", "comment_at_word_start", "block_comments", "strings", "hooks",
                 "not_hash_bang", "operand_words", "end_markers", "quote_words", "string_prefixes",
                 "char_prefixes", "statement_words", "line_start_comments", "directives", "literal_directives", "not_comments",
                 "embedded"}
WORD_LISTS = ("operand_words", "end_markers", "quote_words", "string_prefixes", "char_prefixes", "statement_words",
              "line_start_comments", "directives", "literal_directives", "not_comments")
BLOCK_FIELDS = {"open", "close", "nests", "strings"}
EMBEDDED_FIELDS = {"tag", "syntax"}
MAX_EMBEDDED = 2
STRING_FIELDS = {"open", "close", "escape", "multiline", "bounded", "doubling", "char", "word_start", "holes"}
STRING_FLAGS = {"multiline": "FORM_MULTILINE", "bounded": "FORM_BOUNDED", "doubling": "FORM_DOUBLING",
                "char": "FORM_CHAR", "word_start": "FORM_WORD_START"}
HOLES = {"${}": "FORM_HOLE_DOLLAR", "{}": "FORM_HOLE_BRACE", "#{}": "FORM_HOLE_HASH"}
LANGUAGE_FIELDS = {"name", "extensions", "file_names", "interpreters", "syntax"}
SHARED_FIELDS = {"extension", "default", "rules"}
RULE_FIELDS = {"language", "data_starts", "line_starts", "check"}
RULE_TESTS = {"data_starts": "TEST_DATA_STARTS", "line_starts": "TEST_LINE_STARTS", "check": "TEST_LINE_CHECK"}


class DataError(Exception):
    pass


def fail(where, message):
    raise DataError(f"{where}: {message}")


def enum_names(headers, enum, prefix):
    """The names of an enum's members in the headers, lower case and without their prefix."""
    for header in headers:
        with open(header, encoding="utf-8") as f:
            text = re.sub(r"//[^\n]*", "", f.read())  # a comment may hold a brace: {|...|}
        body = re.search(r"enum " + enum + r"\s*\{(.*?)\}", text, re.S)
        if body:
            members = re.findall(r"^\s*" + prefix + r"([A-Z0-9_]+)", body.group(1), re.M)
            return [m.lower() for m in members if m not in ("NONE", "COUNT")]
    raise DataError(f"no enum {enum} in {', '.join(headers)}")


def check_fields(where, table, known):
    if not isinstance(table, dict):
        fail(where, "is not a table")
    for key in table:
        if key not in known:
            fail(where, f'unknown field "{key}" (known: {", ".join(sorted(known))})')


def text_of(where, value, field, allow_empty=False):
    if not isinstance(value, str) or (value == "" and not allow_empty):
        fail(where, f'"{field}" must be a string{"" if allow_empty else " that is not empty"}')
    return value


def texts_of(where, table, field):
    values = table.get(field, [])
    if not isinstance(values, list):
        fail(where, f'"{field}" must be a list of strings')
    return [text_of(where, v, field) for v in values]


def flag_of(where, table, field):
    value = table.get(field, False)
    if not isinstance(value, bool):
        fail(where, f'"{field}" must be true or false')
    return value


def cpp_string(text):
    """A C++ narrow string literal of text's UTF-8 bytes; octal escapes, which never run on."""
    out = '"'
    for byte in text.encode("utf-8"):
        c = chr(byte)
        if c in '"\\':
            out += "\\" + c
        elif 0x20 <= byte < 0x7F:
            out += c
        else:
            out += "\\%03o" % byte
    return out + '"'


def cpp_char(text):
    """A C++ character literal of an ASCII character, or 0 for none."""
    if text == "":
        return "0"
    return "'" + ("\\" + text if text in ("'", "\\") else text) + "'"


def check_syntax(name, syntax, hooks):
    where = f'syntax "{name}"'
    if not re.fullmatch(r"[a-z][a-z0-9_]*", name):
        fail(where, "a syntax is named in lower case, digits and _")
    check_fields(where, syntax, SYNTAX_FIELDS)
    out = {"line_comments": texts_of(where, syntax, "line_comments"),
           "comment_at_word_start": flag_of(where, syntax, "comment_at_word_start"),
           "blocks": [], "strings": [], "hooks": []}
    out["not_hash_bang"] = text_of(where, syntax["not_hash_bang"], "not_hash_bang") if "not_hash_bang" in syntax else None
    for field in WORD_LISTS:
        out[field] = texts_of(where, syntax, field)
    for i, block in enumerate(syntax.get("block_comments", [])):
        at = f"{where}, block comment {i + 1}"
        check_fields(at, block, BLOCK_FIELDS)
        out["blocks"].append((text_of(at, block.get("open"), "open"), text_of(at, block.get("close"), "close"),
                              flag_of(at, block, "nests"), flag_of(at, block, "strings")))
    for i, form in enumerate(syntax.get("strings", [])):
        at = f"{where}, string {i + 1}"
        check_fields(at, form, STRING_FIELDS)
        escape = text_of(at, form.get("escape", ""), "escape", allow_empty=True)
        if len(escape.encode("utf-8")) > 1:
            fail(at, '"escape" must be one character')
        flags = [flag for field, flag in STRING_FLAGS.items() if flag_of(at, form, field)]
        if "FORM_BOUNDED" in flags and "FORM_MULTILINE" not in flags:
            fail(at, '"bounded" needs "multiline": only a string that goes on over lines is bounded')
        if "holes" in form:
            if form["holes"] not in HOLES:
                fail(at, f'"holes" must be one of {", ".join(HOLES)}')
            flags.append(HOLES[form["holes"]])
        out["strings"].append((text_of(at, form.get("open"), "open"), text_of(at, form.get("close"), "close"),
                               escape, flags))
    out["embedded"] = []
    for i, block in enumerate(syntax.get("embedded", [])):
        at = f"{where}, embedded block {i + 1}"
        check_fields(at, block, EMBEDDED_FIELDS)
        tag = text_of(at, block.get("tag"), "tag")
        if not re.fullmatch(r"[a-z]+", tag):
            fail(at, '"tag" is an element\'s name in lower case')
        out["embedded"].append((tag, text_of(at, block.get("syntax"), "syntax")))
    if out["embedded"] and "embedded" not in syntax.get("hooks", []):
        fail(where, '"embedded" blocks need the hook "embedded"')
    for hook in texts_of(where, syntax, "hooks"):
        if hook not in hooks:
            fail(where, f'unknown hook "{hook}" (known: {", ".join(hooks)})')
        out["hooks"].append(hook)
    for field, items, most in (("line_comments", out["line_comments"], MAX_LINE_COMMENTS),
                               ("block_comments", out["blocks"], MAX_BLOCK_COMMENTS),
                               ("strings", out["strings"], MAX_STRINGS), ("hooks", out["hooks"], MAX_HOOKS),
                               ("embedded", out["embedded"], MAX_EMBEDDED)):
        if len(items) > most:
            fail(where, f'at most {most} "{field}"')
    return out


def check_embedded(syntaxes):
    """Each embedded block names a syntax defined before the one it is in, which holds none itself."""
    names = list(syntaxes)
    for name, s in syntaxes.items():
        for tag, inner in s["embedded"]:
            where = f'syntax "{name}", embedded block "{tag}"'
            if inner not in syntaxes or names.index(inner) >= names.index(name):
                fail(where, f'names syntax "{inner}", which must be defined before this one')
            if syntaxes[inner]["embedded"]:
                fail(where, f'syntax "{inner}" holds embedded blocks itself')


def check_languages(rows, syntaxes):
    languages, names, claims = [], {}, {}
    for i, row in enumerate(rows):
        where = f'language "{row.get("name", "")}"' if isinstance(row, dict) and "name" in row else f"language {i + 1}"
        check_fields(where, row, LANGUAGE_FIELDS)
        name = text_of(where, row.get("name"), "name")
        if not name.isascii():
            fail(where, "a name is written in ASCII")
        if name.lower() in names:
            fail(where, f'named as "{languages[names[name.lower()]]["name"]}" is, in another case or the same')
        names[name.lower()] = i
        syntax = text_of(where, row.get("syntax"), "syntax")
        if syntax not in syntaxes:
            fail(where, f'unknown syntax "{syntax}"')
        language = {"name": name, "syntax": syntax}
        for field in ("extensions", "file_names", "interpreters"):
            words = texts_of(where, row, field)
            if len(set(words)) < len(words):
                fail(where, f'"{field}" lists a word twice')
            for word in words:
                if word != word.lower() or " " in word or word.startswith(".") and field == "extensions":
                    fail(where, f'"{word}" in "{field}": lower case, no spaces, no leading dot on an extension')
                claims.setdefault((field, word), []).append(i)
            language[field] = words
        languages.append(language)
    embedded = {inner for s in syntaxes.values() for _, inner in s["embedded"]}
    unused = set(syntaxes) - {language["syntax"] for language in languages} - embedded
    if unused:
        fail(f'syntax "{sorted(unused)[0]}"', "no language uses it, nor any embedded block")
    return languages, names, claims


def check_shared(entries, languages, names, claims, checks):
    shared = []
    settled = set()
    for i, entry in enumerate(entries):
        where = f'shared_extension "{entry.get("extension", i + 1)}"' if isinstance(entry, dict) else f"shared_extension {i + 1}"
        check_fields(where, entry, SHARED_FIELDS)
        extension = text_of(where, entry.get("extension"), "extension")
        claimers = claims.get(("extensions", extension), [])
        if len(claimers) < 2:
            fail(where, "only one language claims it: it needs no settling")
        if extension in settled:
            fail(where, "settled twice")
        settled.add(extension)

        def language_of(at, field, value):
            name = text_of(at, value, field)
            index = names.get(name.lower())
            if index is None or languages[index]["name"] != name:
                fail(at, f'"{field}": no language is named "{name}"')
            if index not in claimers:
                fail(at, f'"{field}": {name} does not claim the extension "{extension}"')
            return index

        default = language_of(where, "default", entry.get("default"))
        rules = []
        for k, rule in enumerate(entry.get("rules", [])):
            at = f"{where}, rule {k + 1}"
            check_fields(at, rule, RULE_FIELDS)
            language = language_of(at, "language", rule.get("language"))
            tests = [field for field in RULE_TESTS if field in rule]
            if len(tests) != 1:
                fail(at, f'needs exactly one of {", ".join(RULE_TESTS)}')
            test = tests[0]
            if test == "check":
                check = text_of(at, rule["check"], "check")
                if check not in checks:
                    fail(at, f'unknown check "{check}" (known: {", ".join(checks)})')
                rules.append((RULE_TESTS[test], [], check, language))
            else:
                words = texts_of(at, rule, test)
                if not words:
                    fail(at, f'"{test}" is empty')
                rules.append((RULE_TESTS[test], words, None, language))
        for claimer in claimers:
            if claimer != default and claimer not in {rule[3] for rule in rules}:
                fail(where, f'{languages[claimer]["name"]} claims it, but no rule gives it')
        shared.append({"extension": extension, "default": default, "rules": rules})
    for (field, word), claimers in claims.items():
        if len(claimers) < 2:
            continue
        who = " and ".join(languages[c]["name"] for c in claimers)
        if field != "extensions":
            fail(f'language "{languages[claimers[1]]["name"]}"', f'{field} "{word}" is claimed by {who}')
        if word not in settled:
            fail(f'language "{languages[claimers[1]]["name"]}"',
                 f'extension "{word}" is claimed by {who}, and no shared_extension settles it')
    return shared


def words_array(name, words):
    return f"const char* const {name}[] = {{{', '.join([cpp_string(w) for w in words] + ['nullptr'])}}};"


def emit(syntaxes, languages, shared, source):
    ident = {name: "SYNTAX_" + re.sub(r"\W", "_", name).upper() for name in syntaxes}
    lines = [f"// Made by make_language_table.py from {source}: edit that file, not this one.",
             '#include "lines/LanguageTable.h"', "", "namespace {", ""]
    lines.append(words_array("NO_WORDS", []))
    for name, s in syntaxes.items():
        for field in WORD_LISTS:
            if s[field]:
                lines.append(words_array(f"{ident[name]}_{field.upper()}", s[field]))
    for name, s in syntaxes.items():
        comments = "{" + ", ".join(cpp_string(c) for c in s["line_comments"]) + "}"
        blocks = "{" + ", ".join(f"{{{cpp_string(o)}, {cpp_string(c)}, {'true' if n else 'false'}, "
                                 f"{'true' if h else 'false'}}}"
                                 for o, c, n, h in s["blocks"]) + "}"
        forms = "{" + ", ".join(
            f"{{{cpp_string(o)}, {cpp_string(c)}, {cpp_char(e)}, "
            f"{' | '.join(flags) if flags else '0'}}}"
            for o, c, e, flags in s["strings"]) + "}"
        hooks = "{" + ", ".join("HOOK_" + h.upper() for h in s["hooks"]) + "}"
        texts = cpp_string(s["not_hash_bang"]) if s["not_hash_bang"] is not None else "nullptr"
        word_start = "true" if s["comment_at_word_start"] else "false"
        words = ", ".join(f"{ident[name]}_{field.upper()}" if s[field] else "NO_WORDS" for field in WORD_LISTS)
        embedded = ", {" + ", ".join(f"{{{cpp_string(t)}, &{ident[i]}}}" for t, i in s["embedded"]) + "}"
        lines.append(f"const CSyntax {ident[name]} = {{{comments}, {blocks}, {word_start}, {forms}, {hooks}, {texts}, "
                     f"{words}{embedded}}};")
    lines += ["", "}  // namespace", "", "const CLanguage LANGUAGE_TABLE[] = {"]
    for language in languages:
        fields = [f"_T({cpp_string(language['name'])})"]
        fields += [cpp_string(" ".join(language[field])) for field in ("extensions", "file_names", "interpreters")]
        fields.append("&" + ident[language["syntax"]])
        lines.append(f"    {{{', '.join(fields)}}},")
    lines += ["};", "", "const int LANGUAGE_TABLE_SIZE = static_cast<int>(sizeof(LANGUAGE_TABLE) / sizeof(LANGUAGE_TABLE[0]));", ""]
    lines.append("namespace {")
    lines.append("")
    for i, entry in enumerate(shared):
        for k, (test, words, check, language) in enumerate(entry["rules"]):
            if words:
                lines.append(words_array(f"WORDS_{i}_{k}", words))
        rules = []
        for k, (test, words, check, language) in enumerate(entry["rules"]):
            rules.append(f"{{{test}, {f'WORDS_{i}_{k}' if words else 'nullptr'}, "
                         f"{'CHECK_' + check.upper() if check else 'CHECK_NONE'}, {language}}}")
        lines.append(f"const CContentRule RULES_{i}[] = {{{', '.join(rules) if rules else ''}}};")
    lines += ["", "}  // namespace", "", "const CSharedExtension SHARED_EXTENSIONS[] = {"]
    for i, entry in enumerate(shared):
        lines.append(f"    {{{cpp_string(entry['extension'])}, RULES_{i}, {len(entry['rules'])}, {entry['default']}}},")
    lines += ["};", "",
              "const int SHARED_EXTENSION_COUNT = static_cast<int>(sizeof(SHARED_EXTENSIONS) / sizeof(SHARED_EXTENSIONS[0]));",
              ""]
    return "\n".join(lines)


def main(argv):
    if len(argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    source, output, headers = argv[1], argv[2], argv[3:]
    try:
        with open(source, "rb") as f:
            try:
                data = tomllib.load(f)
            except tomllib.TOMLDecodeError as error:
                raise DataError(f"not TOML: {error}")
        check_fields("the file", data, {"syntax", "language", "shared_extension"})
        hooks = enum_names(headers, "LANGUAGE_HOOK", "HOOK_")
        checks = enum_names(headers, "LINE_CHECK", "CHECK_")
        syntaxes = {name: check_syntax(name, syntax, hooks) for name, syntax in data.get("syntax", {}).items()}
        check_embedded(syntaxes)
        languages, names, claims = check_languages(data.get("language", []), syntaxes)
        shared = check_shared(data.get("shared_extension", []), languages, names, claims, checks)
    except DataError as error:
        print(f"{source}: {error}", file=sys.stderr)
        return 1
    text = emit(syntaxes, languages, shared, source.rsplit("/", 1)[-1])
    with open(output, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
