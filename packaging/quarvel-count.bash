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
      # A comma list: complete the kind after the last comma, keep the ones before it.
      local typed=${cur%"${cur##*,}"}
      mapfile -t COMPREPLY < <(compgen -P "$typed" -W "c cpp h java cs py" -- "${cur##*,}")
      compopt -o nospace
      return ;;
    -j | --jobs)
      mapfile -t COMPREPLY < <(compgen -W "1 $(nproc)" -- "$cur")
      return ;;
    --exclude)
      COMPREPLY=()
      return ;;
  esac

  local i
  for ((i = 1; i < COMP_CWORD; i++)); do
    [[ ${COMP_WORDS[i]} == -- ]] && break
  done
  if [[ $cur == -* && $i -eq $COMP_CWORD ]]; then
    mapfile -t COMPREPLY < <(compgen -W "--ext --all -r --subfolders -j --jobs --by-kind --json
      --files --exclude -h --help --version --" -- "$cur")
    return
  fi
  compopt -o filenames
  mapfile -t COMPREPLY < <(compgen -d -- "$cur")
}
complete -F _quarvel_count quarvel-count
