# code 2 comment 1 blank 1
require '_h2ph_pre.ph';

unless(defined(&_SYS_SYSCALL_H)) { eval 'sub _SYS_SYSCALL_H () {1;}'; }
