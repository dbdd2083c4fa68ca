# bash completion for quarvel-count and quarvel-loc. Their options, and the words --sort and
# --output take, are read from their own --help, which each program makes from its table of
# options; the extensions after --ext and the languages after -t and -T come from the program's
# own table of languages (--languages).

# The option words of a --help: "  -r, --subfolders" gives -r and --subfolders, "  --ext=LIST" --ext.
_quarvel_options() {
  "$1" --help 2>/dev/null | sed -nE 's/^  (-[^ ,=]+)[^ ,]*(, (--[^ =]+))?.*/\1 \3/p'
}

# _quarvel_choices PROGRAM OPTION: the words an option takes, as its help in the program's --help
# lists them ("by files|lines|code", "as text|json").
_quarvel_choices() {
  "$1" --help 2>/dev/null |
    awk -v opt="$2" '/^  -/ { if (found) exit; found = index($0, "  " opt "=") == 1 || index($0, "  " opt ",") == 1 ||
                                                 index($0, ", " opt "=") > 0 } found' |
    grep -oE '[a-z]+(\|[a-z]+)+' | head -n 1 | tr '|' ' '
}

# _quarvel_list CUR WORD...: completes the last name of a comma list, keeps the names before it,
# and offers none of those again. Names match in any case, as -t takes them; a name is offered
# quoted for the shell ("C/C++ Header" as one word), unless CUR opened a quote itself.
_quarvel_list() {
  local cur=$1 quote=""
  shift
  if [[ $cur == [\"\']* ]]; then
    quote=${cur:0:1}
    cur=${cur:1}
  fi
  # What the shell will read: a backslash before a space or a comma stands for that character.
  cur=${cur//\\/}
  local typed=${cur%"${cur##*,}"} last=${cur##*,} word offered
  COMPREPLY=()
  for word in "$@"; do
    [[ ,${typed,,} == *",${word,,},"* || ${word,,} != "${last,,}"* ]] && continue
    offered=$typed$word
    if [[ -z $quote ]]; then
      printf -v offered '%q' "$offered"
      offered=${offered//\\,/,}
    fi
    COMPREPLY+=("$offered")
  done
  compopt -o nospace
}

# _quarvel_complete OPERANDS: the word under the cursor for the program in COMP_WORDS[0];
# OPERANDS is -d (folders) or -f (files and folders).
_quarvel_complete() {
  local operands=$1 program=${COMP_WORDS[0]}
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  # bash splits --opt=value into the words --opt, = and value.
  if [[ $cur == = ]]; then
    cur=""
  elif [[ $prev == = ]]; then
    prev=${COMP_WORDS[COMP_CWORD-2]}
  fi

  case $prev in
    --ext | --include-ext | --exclude-ext)
      # Any extension is taken; these are the ones the counter knows (the dialog's six if it cannot
      # be asked): both programs list a language a line, its extensions space-separated in the
      # second field. A two-part extension (d.ts) is no kind of --ext, which takes no dot.
      local known
      known=$("$program" --languages 2>/dev/null | cut -f2 | tr ' ' '\n' | grep -v -e '[.]' -e '^$' | LC_ALL=C sort -u)
      # shellcheck disable=SC2086
      _quarvel_list "$cur" ${known:-c cpp h java cs py}
      return ;;
    -t | --type | -T | --type-not)
      local names
      mapfile -t names < <("$program" --languages 2>/dev/null | cut -f1)
      _quarvel_list "$cur" "${names[@]}"
      return ;;
    -s | --sort | -o | --output)
      mapfile -t COMPREPLY < <(compgen -W "$(_quarvel_choices "$program" "$prev")" -- "$cur")
      return ;;
    --exclude-dir)
      # Folder names, matched at any depth: those here are a start.
      compopt -o filenames
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
      return ;;
    -j | --jobs)
      # A few usual counts and this machine's processors, each once.
      mapfile -t COMPREPLY < <(compgen -W "$(printf '%s\n' 1 2 4 8 "$(nproc)" | sort -nu)" -- "$cur")
      return ;;
    --exclude)
      # A pattern, not a path: nothing to offer.
      COMPREPLY=()
      return ;;
    --files-from)
      compopt -o filenames
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      return ;;
  esac

  local i
  for ((i = 1; i < COMP_CWORD; i++)); do
    [[ ${COMP_WORDS[i]} == -- ]] && break
  done
  if [[ $cur == -* && $i -eq $COMP_CWORD ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_quarvel_options "$program") --" -- "$cur")
    return
  fi
  compopt -o filenames
  mapfile -t COMPREPLY < <(compgen "$operands" -- "$cur")
}

_quarvel_count() { _quarvel_complete -d; }
_quarvel_loc() { _quarvel_complete -f; }
complete -F _quarvel_count quarvel-count
complete -F _quarvel_loc quarvel-loc
