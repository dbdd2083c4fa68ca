# bash completion for quarvel-count: its options, the kinds after --ext, folders otherwise.
_quarvel_count() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  # bash splits --opt=value into the words --opt, = and value.
  if [[ $cur == = ]]; then
    cur=""
  elif [[ $prev == = ]]; then
    prev=${COMP_WORDS[COMP_CWORD-2]}
  fi

  case $prev in
    --ext)
      # A comma list: complete the kind after the last comma, keep the ones before it, and offer
      # none of those again. Any extension is taken; these are the ones the counter knows, from its
      # own table, the second field of each line (the dialog's six if it cannot be asked). A
      # two-part extension (d.ts) is no kind of --ext, which takes no dot.
      local typed=${cur%"${cur##*,}"} kind kinds=() known
      known=$("${COMP_WORDS[0]}" --languages 2>/dev/null | cut -f2 | tr ' ' '\n' | grep -v -e '[.]' -e '^$' | LC_ALL=C sort -u)
      for kind in ${known:-c cpp h java cs py}; do
        [[ ,$typed == *",$kind,"* ]] || kinds+=("$kind")
      done
      mapfile -t COMPREPLY < <(compgen -P "$typed" -W "${kinds[*]}" -- "${cur##*,}")
      compopt -o nospace
      return ;;
    -j | --jobs)
      # A few usual counts and this machine's processors, each once.
      mapfile -t COMPREPLY < <(compgen -W "$(printf '%s\n' 1 2 4 8 "$(nproc)" | sort -nu)" -- "$cur")
      return ;;
    --exclude)
      # A pattern, not a path: nothing to offer.
      COMPREPLY=()
      return ;;
  esac

  local i
  for ((i = 1; i < COMP_CWORD; i++)); do
    [[ ${COMP_WORDS[i]} == -- ]] && break
  done
  if [[ $cur == -* && $i -eq $COMP_CWORD ]]; then
    mapfile -t COMPREPLY < <(compgen -W "--ext --all -r --subfolders -j --jobs --exclude --gitignore
      -P --no-follow -x --one-file-system -k --keep-going --by-kind --code --languages --json --files -h --help
      --version --" -- "$cur")
    return
  fi
  compopt -o filenames
  mapfile -t COMPREPLY < <(compgen -d -- "$cur")
}
complete -F _quarvel_count quarvel-count
